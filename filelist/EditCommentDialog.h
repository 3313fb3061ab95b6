#pragma once

#include <cstdint>
#include <string>

#include "ui/Dialog.h"

namespace ui {
class InputLine;
class Program;
}  // namespace ui

namespace filelist {

// The longest comment the dialog's input line holds.
constexpr int CommentLength = 78;

// "Edit comment": one input line for the text of a comment line. Edit line
// builds it for one run; the program owns it while it runs.
class EditCommentDialog : public ui::Dialog {
public:
    // The comment's text, at most CommentLength characters.
    struct Data {
        std::string Text;
    };

    EditCommentDialog();

    Data GetData() const;
    void SetData(const Data& data);
    // Escape or Cancel after the comment was changed asks first.
    bool Valid(std::uint16_t command) override;

    ui::InputLine* Comment = nullptr;

private:
    std::string Loaded;  // the comment as SetData gave it
};

// Shows the dialog on `text` (at most CommentLength characters); on OK the
// text becomes what was typed, on Cancel it stays. Gives cmOK or cmCancel.
std::uint16_t RunEditCommentDialog(ui::Program& program, std::string& text);

}  // namespace filelist
