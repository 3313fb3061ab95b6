#pragma once

#include <cstdint>

#include "widgets/EditorUpdates.h"

namespace widgets {

class EditorText;

// The part of the text the view shows, as plain numbers so that scrolling
// works without a screen, and the redraw work collected for the view. It
// remembers one line start (where the last edit or cursor move happened) to
// find the rows' lines from. The editor buffer owns it.
class EditorViewport {
public:
    static constexpr int ColumnLimit = 256;  // the widest line that can be scrolled into view

    EditorViewport(int width, int height);

    int Column() const { return ViewColumn; }
    int Line() const { return ViewLine; }
    int Width() const { return ViewWidth; }
    int Height() const { return ViewHeight; }
    bool ShowsLine(int line) const { return line >= ViewLine && line < ViewLine + ViewHeight; }

    void ScrollTo(int column, int line, int lineCount);
    void KeepVisible(int cursorColumn, int cursorLine, int lineCount, bool centre);
    void Resize(int width, int height, int lineCount);
    // After an edit at the cursor: deleted lines above the top row pull the
    // view up, and the view stays within the text.
    void FollowEdit(int cursorLine, int deletedLines, int lineCount);
    void Reset();

    void RememberLine(int number, int position);
    // The start of the text line shown on view row `row` (row 0 is the top);
    // -1 for rows past the last line.
    int LineStartForRow(const EditorText& text, int row) const;
    // The text position under view cell (column, row), both already clamped into the view.
    int PositionAt(const EditorText& text, int column, int row) const;

    // The redraw work collected for the view; scrolling adds to it.
    EditorUpdates Updates;

private:
    int ViewColumn = 0;
    int ViewLine = 0;
    int ViewWidth = 1;
    int ViewHeight = 1;
    int TopLineNumber = 0;
    int TopLinePosition = 0;
};

}  // namespace widgets
