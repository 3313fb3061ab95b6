#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "ui/View.h"
#include "widgets/EditorBuffer.h"
#include "widgets/EditorRequest.h"

namespace ui {
class ScrollBar;
}

namespace widgets {

// The multi-line description editor of the File description dialog, which
// owns it. It draws an EditorBuffer and feeds it keys and the mouse; Tab is
// left to the dialog so that it moves the focus. The scroll bars, when
// given, belong to the same owner; the description dialog gives none.
class DescriptionEditor : public ui::View, private EditorUpdateSink {
public:
    DescriptionEditor(const ui::Rect& bounds, int bufferSize, EditorRequestHook hook = {},
                      ui::ScrollBar* horizontal = nullptr, ui::ScrollBar* vertical = nullptr);
    ~DescriptionEditor() override;

    void ChangeBounds(const ui::Rect& bounds) override;
    void Draw() override;
    std::string_view GetPalette() const override;
    void HandleEvent(ui::Event& event) override;
    void SetState(std::uint16_t flag, bool enable) override;
    bool Valid(std::uint16_t command) override;

    // Enables or disables the edit commands in the program's command set.
    void UpdateEditCommands();

    // The text as the dialog exchanges it; SetValue cuts it to the buffer.
    std::string Value() const { return Text.Text(); }
    void SetValue(std::string_view text) { Text.SetText(text); }

    EditorBuffer& Model() { return Text; }
    const EditorBuffer& Model() const { return Text; }

private:
    void ApplyEditorUpdate(std::uint8_t flags) override;
    void DrawRow(int row);
    void PlaceScreenCursor();
    void TrackMouse(ui::Event& event);
    void HandleKey(ui::Event& event);
    bool ScrollBarChanged(const ui::Event& event);
    void UpdateScrollBars();

    EditorBuffer Text;
    ui::ScrollBar* Horizontal = nullptr;
    ui::ScrollBar* Vertical = nullptr;
};

}  // namespace widgets
