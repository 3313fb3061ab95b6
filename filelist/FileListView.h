#pragma once

#include <functional>
#include <string>

#include "lists/LineStore.h"
#include "ui/Scroller.h"

namespace filelist {

// The rows of one list, drawn in the colours of their kinds, with the focus
// on TopLine + CursorRow. Owns the list's LineStore; owned by its
// FileListWindow.
class FileListView : public ui::Scroller {
public:
    FileListView(const ui::Rect& bounds, ui::ScrollBar* hScrollBar, ui::ScrollBar* vScrollBar, int& drawSuspension);

    void Draw() override;
    void HandleEvent(ui::Event& event) override;
    void ScrollDraw() override;
    void ChangeBounds(const ui::Rect& bounds) override;
    void SetState(std::uint16_t flag, bool enable) override;
    std::string_view GetPalette() const override;

    int TopLine() const { return Delta.Y; }
    int LeftColumn() const { return Delta.X; }
    int CursorRow() const { return Cursor().Y; }
    // The focused line, kept inside the list.
    int CurrentLine() const;
    void SetCursorRow(int row);
    // Scrolls so that line is at the top (LeftColumn becomes 0).
    void ScrollToLine(int line);
    // A click on a row of the view: the focus goes to its line.
    void FocusRowAt(int row);
    // A turn of the mouse wheel: the view scrolls by `lines` (up when < 0).
    void ScrollByWheel(int lines);
    void MoveUp();
    void MoveDown();
    void MoveHome();
    void MoveEnd();
    void PageUp();
    void PageDown();
    // Sets the scroll ranges to 78 columns and Count lines.
    void UpdateRanges();
    // Redraws unless drawing is suspended, after keeping the cursor inside
    // the list.
    void Refresh();

    // The lines: the window changes them through its one step
    // (FileListWindow::ChangeLines), the view only draws them.
    lists::LineStore& Store() { return Rows; }
    const lists::LineStore& Store() const { return Rows; }
    // Called after each drawing of the rows, so that the window can show
    // the new position.
    std::function<void()> OnDrawn;

private:
    void KeepCursorInRows();
    void KeepCursorInList();

    lists::LineStore Rows;
    // The list module's drawing-suspension counter, shared by every list view.
    int& DrawSuspension;
};

}  // namespace filelist
