#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "ui/Dialog.h"

namespace ui {
class InputLine;
class Program;
class StaticText;
}  // namespace ui
namespace widgets {
class DescriptionEditor;
class NumericInputLine;
struct EditorRequest;
}  // namespace widgets

namespace filelist {

// The longest name and description the dialog's controls hold.
constexpr std::size_t DescriptionNameLength = 12;
constexpr std::size_t DescriptionBufferSize = 1000;

// "File description": a file entry's name, download counter and
// multi-line description. Edit line builds it for one run; the program owns
// it while it runs.
class FileDescriptionDialog : public ui::Dialog {
public:
    // What the controls show: the name (cut to 12 characters), the counter
    // (clamped to 0..99) and the description (cut to 1000 characters).
    struct Data {
        std::string Name;
        std::int32_t Counter = 0;
        std::string Description;
    };

    FileDescriptionDialog();

    // OK is refused, with a message naming the line, while a description
    // line the sysop typed or pasted is longer than a list row can hold; a
    // line the list held that long already stays as it was. The cursor then
    // waits on that line. Escape or Cancel after a value was changed asks
    // first.
    bool Valid(std::uint16_t command) override;
    void HandleEvent(ui::Event& event) override;
    Data GetData() const;
    void SetData(const Data& data);
    // Whether a value differs from what SetData gave.
    bool HasChanges() const;

    ui::InputLine* Name = nullptr;
    widgets::NumericInputLine* Counter = nullptr;
    widgets::DescriptionEditor* Description = nullptr;
    // A line below the description for what the editor has to say while
    // the sysop types (the text is full, an undo given up for room).
    ui::StaticText* Note = nullptr;

private:
    std::uint16_t AnswerEditor(const widgets::EditorRequest& request);
    void ShowNote(std::string text);
    // Refuses OK for a description line too long for the list; false when all fit.
    bool RefuseLongLine();
    void ShowRangeError(const std::string& message);

    // The values as SetData gave them: for the check of long lines and the
    // question before discarding.
    std::string LoadedName;
    std::string LoadedCounter;
    std::string LoadedDescription;
};

// Shows the dialog on the three values (the name cut to 12 characters, the
// description to 1000); on OK they become what the dialog holds, on Cancel
// they stay. Gives cmOK or cmCancel.
std::uint16_t RunFileDescriptionDialog(ui::Program& program, std::string& name, std::uint8_t& counter,
                                       std::string& description);

}  // namespace filelist
