#include "widgets/EditorEditing.h"

#include <algorithm>
#include <string>

#include "widgets/EditorFormat.h"
#include "widgets/EditorLines.h"
#include "widgets/EditorMotion.h"
#include "widgets/EditorRequest.h"
#include "widgets/EditorSelection.h"
#include "widgets/EditorText.h"
#include "widgets/EditorUndo.h"
#include "widgets/EditorViewport.h"

namespace widgets {

namespace {

constexpr std::uint8_t Blank = 0x20;
constexpr std::uint8_t TabChar = 0x09;

const std::uint8_t* Bytes(std::string_view text)
{
    return reinterpret_cast<const std::uint8_t*>(text.data());
}

}  // namespace

EditorEditing::EditorEditing(EditorText& storage, EditorUndo& undo, EditorSelection& marks, EditorViewport& viewport,
                             EditorMotion& motion, const EditorFormat& format, const EditorRequests& requests)
    : Storage(storage),
      UndoRecord(undo),
      Marks(marks),
      Viewport(viewport),
      Cursor(motion),
      Format(format),
      Requests(requests)
{
}

void EditorEditing::Reset()
{
    Marks.Set(0, 0);
    Cursor.Reset();
    Viewport.Reset();
    UndoRecord.Forget();
    Modified = false;
    Viewport.Updates.RequestUpdate(updateflag::View);
}

bool EditorEditing::InsertBytes(const std::uint8_t* source, int length, bool allowUndo, bool selectText)
{
    const int selStart = Marks.Start();
    const int sel = Marks.End() - selStart;
    if (sel == 0 && length == 0) {
        Marks.Selecting = false;
        return true;
    }

    const bool cursorAtStart = Cursor.GetCursor() == selStart;
    const Room room = MakeRoom(sel, length, cursorAtStart, allowUndo);
    if (room == Room::None) {
        // Refused as a whole: text, selection, cursor and marks stay as they are.
        Requests.Ask(request::OutOfMemory);
        return false;
    }
    const bool keepSelection = allowUndo && room != Room::SelectionNotKept;
    const int del = keepSelection ? UndoRecord.SavedShare(sel, cursorAtStart) : 0;
    Marks.Selecting = false;

    const int selLines = Storage.CountLines(selStart, sel);
    Viewport.FollowEdit(Cursor.GetCursorLine() - (cursorAtStart ? 0 : selLines), selLines, Storage.LineCount());
    if (cursorAtStart) {
        Storage.Replace(0, sel, source, length);
    } else {
        // The deleted text is kept at the back of the gap, in text order,
        // in front of what the edit group deleted before.
        Storage.Replace(sel, 0, source, length, del, UndoRecord.Deleted());
        if (keepSelection)
            UndoRecord.ReleaseBefore(sel, del);
    }

    Cursor.FollowCursor();
    Marks.Set(selectText ? Marks.Start() : Cursor.GetCursor(), Cursor.GetCursor());
    if (allowUndo)
        UndoRecord.Record(del, length);
    Viewport.FollowEdit(Cursor.GetCursorLine(), 0, Storage.LineCount());
    Modified = true;
    const int lines = Storage.CountLines(Cursor.GetCursor() - length, length);
    Viewport.Updates.RequestUpdate(selLines == 0 && lines == 0 ? updateflag::Row : updateflag::View);
    return true;
}

EditorEditing::Room EditorEditing::MakeRoom(int sel, int length, bool cursorAtStart, bool allowUndo)
{
    auto fits = [&](long size, long before) {
        return size <= before || (size <= EditorText::MaxBufferLength && Storage.Fits(static_cast<int>(size)));
    };
    const long before = static_cast<long>(Storage.Length()) + UndoRecord.Deleted();
    const int del = allowUndo ? UndoRecord.SavedShare(sel, cursorAtStart) : 0;
    if (fits(before - sel + del + length, before))
        return Room::Fits;
    // The undo record gives way to the text: what the group deleted is let
    // go, and so, if even that is not enough, is the replaced selection.
    // Only a text that itself does not fit is refused.
    const long text = Storage.Length();
    Room room = Room::RecordDropped;
    if (!allowUndo || !fits(text + length, text)) {
        if (!fits(text - sel + length, text))
            return Room::None;
        room = Room::SelectionNotKept;
    }
    const bool lost = UndoRecord.Deleted() > 0 || (allowUndo && room == Room::SelectionNotKept && sel > 0);
    UndoRecord.Forget();
    if (lost && ReportLostUndo)
        Requests.Ask(request::UndoDropped);
    return room;
}

bool EditorEditing::InsertChars(std::string_view text, bool selectText)
{
    const int length = static_cast<int>(text.size());
    // Taken before the insertion, which moves the cursor and collapses or replaces the selection;
    // ShiftMarks needs the old positions.
    const int start = Marks.Start();
    const int end = Marks.End();
    const int at = Cursor.GetCursor();
    if (!InsertBytes(Bytes(text), length, UndoRecord.Enabled, selectText))
        return false;
    Marks.ShiftMarks(length, 0, start, end, at);
    return true;
}

bool EditorEditing::HasRoomFor(int count) const
{
    // The undo record gives way to the text, so only the text counts.
    return Storage.Fits(Storage.Length() + count);
}

bool EditorEditing::ReplaceInPlace(int start, int end, std::string_view text)
{
    const int length = static_cast<int>(text.size());
    if (!Storage.Fits(Storage.Length() - (end - start) + length))
        return false;
    // Nothing of the replacement is kept for undo, so the record of the
    // group before it would no longer match the text around the cursor.
    UndoRecord.Forget();
    Marks.ShiftMarks(0, end - start, start, end, Cursor.GetCursor());
    Cursor.SelectRange(start, end, false);
    InsertBytes(Bytes(text), length, false, false);
    Marks.ShiftMarks(length, 0, start, start, start);
    return true;
}

bool EditorEditing::DeleteSelection()
{
    return InsertBytes(nullptr, 0, UndoRecord.Enabled, false);
}

void EditorEditing::TypeOver(std::uint8_t ch)
{
    // At the line end there is nothing to overwrite, so the character is inserted and the line
    // break survives. An existing selection is replaced as usual.
    const bool over = Overwrite && !Marks.Any() && Cursor.GetCursor() != EndOfLine(Storage, Cursor.GetCursor());
    if (over)
        Marks.Set(Cursor.GetCursor(), CharAfter(Storage, Cursor.GetCursor()));
    // A refused insertion leaves the one-character selection made above, so it is collapsed again.
    if (!InsertChars(std::string_view(reinterpret_cast<const char*>(&ch), 1), false) && over)
        Marks.Set(Cursor.GetCursor(), Cursor.GetCursor());
}

void EditorEditing::RemoveRange(int start, int end, bool deleteSelection)
{
    // The range must contain the cursor, because it is deleted as two parts that meet there: with
    // the cursor at 10, the range 6 to 14 goes as 10 to 14, then 6 to 10.
    Marks.ShiftMarks(0, end - start, start, end, Cursor.GetCursor());
    if (deleteSelection && Marks.Any()) {
        DeleteSelection();
        return;
    }
    // Forward part first, then the backward part, so that both end up in the
    // undo record in text order.
    Cursor.SelectRange(Cursor.GetCursor(), end, true);
    DeleteSelection();
    Cursor.SelectRange(start, Cursor.GetCursor(), false);
    DeleteSelection();
}

void EditorEditing::UndoLastEdit()
{
    if (!UndoRecord.CanUndo())
        return;
    // Read before Forget clears the record. If 3 typed characters replaced 5, the 3 before the
    // cursor are selected and the 5 saved ones put back over them, without recording a new undo.
    const int restored = UndoRecord.Deleted();
    Marks.ShiftMarks(restored, 0, Cursor.GetCursor(), Cursor.GetCursor() + restored, Cursor.GetCursor());
    Cursor.SelectRange(Cursor.GetCursor() - UndoRecord.Inserted(), Cursor.GetCursor(), false);
    UndoRecord.Forget();
    // The saved text is the back of the gap; the insertion copes with the overlap.
    InsertBytes(Storage.GapBack(restored), restored, false, true);
}

void EditorEditing::ToggleOverwrite()
{
    Overwrite = !Overwrite;
    Viewport.Updates.RequestUpdate(updateflag::Cursor);
}

void EditorEditing::TrimLineEnd(std::uint8_t selectMode)
{
    const int before = Cursor.GetCursor();
    const int end = EndOfLine(Storage, before);
    const int start = StartOfLine(Storage, before);
    int q = end;
    while (q > start && Storage.CharAt(q - 1) == Blank)
        --q;
    if (q < end) {
        Cursor.SelectRange(q, end, true);
        DeleteSelection();
        Marks.ShiftMarks(0, end - q, q, end, Cursor.GetCursor());
    }
    // A cursor inside the removed blanks moves to their start, one further left stays. For "ab  "
    // starting at 10, 14 becomes 12 and 11 stays 11.
    Cursor.PlaceCursor(std::min(before, Cursor.GetCursor()), selectMode);
}

void EditorEditing::BreakLine(std::uint8_t selectMode)
{
    const int start = StartOfLine(Storage, Cursor.GetCursor());
    TrimLineEnd(selectMode);
    int indentEnd = start;
    while (indentEnd < Cursor.GetCursor() &&
           (Storage.CharAt(indentEnd) == Blank || Storage.CharAt(indentEnd) == TabChar))
        ++indentEnd;
    // Copied out first: the insertion below writes into the buffer the indentation is read from.
    std::string indentation;
    for (int p = start; p < indentEnd; ++p)
        indentation.push_back(static_cast<char>(Storage.CharAt(p)));

    if (!InsertChars("\r\n", false))
        return;
    if (Format.AutoIndent)
        InsertChars(indentation, false);
    const int length = Storage.Length();
    const int cursor = Cursor.GetCursor();
    Cursor.PlaceCursor(MoveByLines(Storage, Cursor.GetCursor(), -1), selectMode);
    TrimLineEnd(selectMode);
    Cursor.PlaceCursor(cursor - (length - Storage.Length()), selectMode);
}

}  // namespace widgets
