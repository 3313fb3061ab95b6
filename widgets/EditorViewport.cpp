#include "widgets/EditorViewport.h"

#include <algorithm>

#include "widgets/EditorLines.h"
#include "widgets/EditorText.h"

namespace widgets {

EditorViewport::EditorViewport(int width, int height) : ViewWidth(std::max(1, width)), ViewHeight(std::max(1, height))
{
}

void EditorViewport::ScrollTo(int column, int line, int lineCount)
{
    column = std::max(0, std::min(column, ColumnLimit - ViewWidth));
    // A text shorter than the view makes the difference negative; the outer max then holds the top
    // line at 0.
    line = std::max(0, std::min(line, lineCount - ViewHeight));
    if (column != ViewColumn || line != ViewLine) {
        ViewColumn = column;
        ViewLine = line;
        Updates.RequestUpdate(updateflag::View);
    }
}

void EditorViewport::KeepVisible(int cursorColumn, int cursorLine, int lineCount, bool centre)
{
    // Centring puts the cursor line in mid-view and the cursor column at the right edge. Otherwise
    // the view moves only as far as needed: with width 20, view column 5 and cursor column 30, the
    // new column is 11, which shows the cursor in the last cell.
    if (centre)
        ScrollTo(cursorColumn - ViewWidth + 1, cursorLine - ViewHeight / 2, lineCount);
    else
        ScrollTo(std::max(cursorColumn - ViewWidth + 1, std::min(ViewColumn, cursorColumn)),
                 std::max(cursorLine - ViewHeight + 1, std::min(ViewLine, cursorLine)), lineCount);
}

void EditorViewport::Resize(int width, int height, int lineCount)
{
    ViewWidth = std::max(1, width);
    ViewHeight = std::max(1, height);
    // Clamped here and not through ScrollTo, because a new size needs a redraw even when the
    // corner stays put.
    ViewColumn = std::max(0, std::min(ViewColumn, ColumnLimit - ViewWidth));
    ViewLine = std::max(0, std::min(ViewLine, lineCount - ViewHeight));
    Updates.RequestUpdate(updateflag::View);
}

void EditorViewport::FollowEdit(int cursorLine, int deletedLines, int lineCount)
{
    if (ViewLine > cursorLine)
        ViewLine = std::max(ViewLine - deletedLines, cursorLine);
    ViewLine = std::max(0, std::min(ViewLine, lineCount - ViewHeight));
}

void EditorViewport::Reset()
{
    ViewColumn = ViewLine = 0;
    TopLineNumber = TopLinePosition = 0;
}

void EditorViewport::RememberLine(int number, int position)
{
    TopLineNumber = number;
    TopLinePosition = position;
}

int EditorViewport::LineStartForRow(const EditorText& text, int row) const
{
    const int line = ViewLine + row;
    if (line >= text.LineCount())
        return -1;
    int p = TopLinePosition;
    int number = TopLineNumber;
    // Only one of the two loops runs, depending on which side of the remembered line the wanted
    // one lies.
    while (number < line) {
        p = LineBelow(text, p);
        ++number;
    }
    while (number > line) {
        p = LineAbove(text, p);
        --number;
    }
    return p;
}

int EditorViewport::PositionAt(const EditorText& text, int column, int row) const
{
    return PositionAtColumn(text, MoveByLines(text, TopLinePosition, row + ViewLine - TopLineNumber),
                            column + ViewColumn);
}

}  // namespace widgets
