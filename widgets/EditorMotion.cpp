#include "widgets/EditorMotion.h"

#include <algorithm>

#include "widgets/EditorLines.h"
#include "widgets/EditorSelection.h"
#include "widgets/EditorText.h"
#include "widgets/EditorUndo.h"
#include "widgets/EditorViewport.h"

namespace widgets {

EditorMotion::EditorMotion(EditorText& storage, EditorUndo& undo, EditorSelection& marks, EditorViewport& viewport)
    : Storage(storage), UndoRecord(undo), Marks(marks), Viewport(viewport)
{
}

int EditorMotion::GetCursor() const
{
    return Storage.Gap();
}

int EditorMotion::GetCursorLine() const
{
    return Storage.GapLine();
}

bool EditorMotion::CursorLineVisible() const
{
    return Viewport.ShowsLine(GetCursorLine());
}

void EditorMotion::KeepCursorVisible(bool centre)
{
    Viewport.KeepVisible(Column, GetCursorLine(), Storage.LineCount(), centre);
}

void EditorMotion::ScrollView(int column, int line)
{
    Viewport.ScrollTo(column, line, Storage.LineCount());
}

void EditorMotion::FollowCursor()
{
    const int lineStart = StartOfLine(Storage, GetCursor());
    Viewport.RememberLine(GetCursorLine(), lineStart);
    Column = ColumnAt(Storage, lineStart, GetCursor());
}

void EditorMotion::SelectRange(int newStart, int newEnd, bool cursorAtStart)
{
    // Positions that have gone stale (a mark past a deleted selection) are
    // kept inside the text, so the gap never moves beyond the buffer.
    newStart = std::clamp(newStart, 0, Storage.Length());
    // The lower bound is the clamped start, so a reversed range such as 8 to 5 becomes empty at 8.
    newEnd = std::clamp(newEnd, newStart, Storage.Length());
    const int target = cursorAtStart ? newStart : newEnd;
    std::uint8_t flag = updateflag::Cursor;
    // Compared with the old selection, hence before Marks.Set. Going from one empty selection to
    // another shows no highlight change, so the cursor update is enough.
    if ((newStart != Marks.Start() || newEnd != Marks.End()) && (newStart != newEnd || Marks.Any()))
        flag = updateflag::View;

    // A selection change that leaves the cursor where it is keeps the undo record's edit group.
    if (target != GetCursor()) {
        Storage.MoveGapTo(target);
        FollowCursor();
        UndoRecord.Forget();
    }
    Marks.Set(newStart, newEnd);
    Viewport.Updates.RequestUpdate(flag);
}

void EditorMotion::PlaceCursor(int p, std::uint8_t selectMode)
{
    int anchor = p;
    // The cursor stands at one end of the selection, so the anchor is the opposite end.
    if ((selectMode & selectmode::Extend) != 0)
        anchor = GetCursor() == Marks.Start() ? Marks.End() : Marks.Start();
    if (p < anchor) {
        if ((selectMode & selectmode::Lines) != 0) {
            // Down and back up gives the start of p's line. The anchor goes up and then down, so
            // one that already stands at a line start stays there instead of taking in another
            // line.
            p = LineAbove(Storage, LineBelow(Storage, p));
            anchor = LineBelow(Storage, LineAbove(Storage, anchor));
        }
        SelectRange(p, anchor, true);
    } else {
        if ((selectMode & selectmode::Lines) != 0) {
            // Without Extend the anchor equals p, so this branch selects the whole line: in "ab CR
            // LF cd CR LF ef", p = 5 gives 4 to 8.
            p = LineBelow(Storage, p);
            anchor = LineAbove(Storage, LineBelow(Storage, anchor));
        }
        SelectRange(anchor, p, false);
    }
}

void EditorMotion::StartSelection()
{
    // Must come first, because HideSelection clears Selecting.
    HideSelection();
    Marks.Selecting = true;
}

void EditorMotion::HideSelection()
{
    Marks.Selecting = false;
    SelectRange(GetCursor(), GetCursor(), false);
}

void EditorMotion::SetMark(int digit)
{
    Marks.SetMark(digit, GetCursor());
}

void EditorMotion::SetParagraphEnd(int p)
{
    Marks.ParagraphEnd = p;
}

}  // namespace widgets
