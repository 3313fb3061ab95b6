#include "widgets/EditorBuffer.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "widgets/EditorLines.h"

namespace widgets {

namespace {

constexpr std::uint8_t Blank = 0x20;
constexpr std::uint8_t TabChar = 0x09;

const std::uint8_t* Bytes(std::string_view text) { return reinterpret_cast<const std::uint8_t*>(text.data()); }

}  // namespace

EditorBuffer::EditorBuffer(int bufferSize, int viewWidth, int viewHeight, EditorRequestHook hook)
    : Storage(bufferSize), Viewport(viewWidth, viewHeight), Hook(std::move(hook))
{
    if (!Storage.Valid())
        Ask(request::OutOfMemory);
    Reset();
}

void EditorBuffer::GetData(std::span<std::uint8_t> record) const
{
    std::fill(record.begin(), record.end(), 0);
    if (record.size() < 2)
        return;
    const int length = Storage.Length();
    record[0] = static_cast<std::uint8_t>(length & 0xFF);
    record[1] = static_cast<std::uint8_t>(length >> 8);
    const std::size_t room = std::min<std::size_t>(record.size() - 2, static_cast<std::size_t>(length));
    for (std::size_t i = 0; i < room; ++i)
        record[2 + i] = Storage.CharAt(static_cast<int>(i));
}

void EditorBuffer::SetData(std::span<const std::uint8_t> record)
{
    int length = 0;
    if (record.size() >= 2)
        length = record[0] | (record[1] << 8);
    // A record that claims more than it holds or than the buffer takes is cut
    // short: the buffer is never written beyond its end.
    length = std::min(length, static_cast<int>(record.size() >= 2 ? record.size() - 2 : 0));
    Storage.Load(record.subspan(record.size() >= 2 ? 2 : 0, static_cast<std::size_t>(std::max(0, length))));
    Reset();
}

void EditorBuffer::SetText(std::string_view text)
{
    std::vector<std::uint8_t> record(2 + text.size());
    const auto length = std::min<std::size_t>(text.size(), 0xFFFF);
    record[0] = static_cast<std::uint8_t>(length & 0xFF);
    record[1] = static_cast<std::uint8_t>(length >> 8);
    std::memcpy(record.data() + 2, text.data(), text.size());
    SetData(record);
}

void EditorBuffer::Reset()
{
    Marks.Set(0, 0);
    CursorColumn = 0;
    Viewport.Reset();
    UndoRecord.Forget();
    Modified = false;
    Viewport.Updates.RequestUpdate(updateflag::View);
}

void EditorBuffer::KeepCursorVisible(bool centre)
{
    Viewport.KeepVisible(CursorColumn, GetCursorLine(), Storage.LineCount(), centre);
}

bool EditorBuffer::InsertBytes(const std::uint8_t* source, int length, bool allowUndo, bool selectText)
{
    const int selStart = Marks.Start();
    const int sel = Marks.End() - selStart;
    if (sel == 0 && length == 0) {
        Marks.Selecting = false;
        return true;
    }

    const bool cursorAtStart = GetCursor() == selStart;
    const int del = allowUndo ? UndoRecord.SavedShare(sel, cursorAtStart) : 0;

    const long before = static_cast<long>(Storage.Length()) + UndoRecord.Deleted();
    const long newSize = before - sel + del + length;
    if (newSize > before && (newSize > EditorText::MaxBufferLength || !Storage.Fits(static_cast<int>(newSize)))) {
        // Refused as a whole: text, selection, cursor and marks stay as they are.
        Ask(request::OutOfMemory);
        return false;
    }
    Marks.Selecting = false;

    const int selLines = Storage.CountLines(selStart, sel);
    Viewport.FollowEdit(GetCursorLine() - (cursorAtStart ? 0 : selLines), selLines, Storage.LineCount());
    if (cursorAtStart) {
        Storage.Replace(0, sel, source, length);
    } else {
        // The deleted text is kept at the back of the gap, in text order,
        // in front of what the edit group deleted before.
        const int keep = allowUndo ? del : 0;
        Storage.Replace(sel, 0, source, length, keep, UndoRecord.Deleted());
        if (allowUndo)
            UndoRecord.ReleaseBefore(sel, del);
    }

    const int lineStart = StartOfLine(Storage, GetCursor());
    Viewport.RememberLine(GetCursorLine(), lineStart);
    CursorColumn = ColumnAt(Storage, lineStart, GetCursor());
    Marks.Set(selectText ? Marks.Start() : GetCursor(), GetCursor());
    if (allowUndo)
        UndoRecord.Record(del, length);
    Viewport.FollowEdit(GetCursorLine(), 0, Storage.LineCount());
    Modified = true;
    const int lines = Storage.CountLines(GetCursor() - length, length);
    Viewport.Updates.RequestUpdate(selLines == 0 && lines == 0 ? updateflag::Row : updateflag::View);
    return true;
}

bool EditorBuffer::InsertChars(std::string_view text, bool selectText)
{
    const int length = static_cast<int>(text.size());
    const int start = Marks.Start();
    const int end = Marks.End();
    const int at = GetCursor();
    if (!InsertBytes(Bytes(text), length, UndoRecord.Enabled, selectText))
        return false;
    Marks.ShiftMarks(length, 0, start, end, at);
    return true;
}

bool EditorBuffer::HasRoomFor(int count) const
{
    return Storage.Fits(Storage.Length() + UndoRecord.Deleted() + count);
}

bool EditorBuffer::DeleteSelection()
{
    return InsertBytes(nullptr, 0, UndoRecord.Enabled, false);
}

void EditorBuffer::TypeOver(std::uint8_t ch)
{
    const bool over = Overwrite && !Marks.Any() && GetCursor() != EndOfLine(Storage, GetCursor());
    if (over)
        Marks.Set(GetCursor(), CharAfter(Storage, GetCursor()));
    if (!InsertChars(std::string_view(reinterpret_cast<const char*>(&ch), 1), false) && over)
        Marks.Set(GetCursor(), GetCursor());
}

void EditorBuffer::RemoveRange(int start, int end, bool deleteSelection)
{
    Marks.ShiftMarks(0, end - start, start, end, GetCursor());
    if (deleteSelection && Marks.Any()) {
        DeleteSelection();
        return;
    }
    // Forward part first, then the backward part, so that both end up in the
    // undo record in text order.
    SelectRange(GetCursor(), end, true);
    DeleteSelection();
    SelectRange(start, GetCursor(), false);
    DeleteSelection();
}

void EditorBuffer::UndoLastEdit()
{
    if (!UndoRecord.CanUndo())
        return;
    const int restored = UndoRecord.Deleted();
    Marks.ShiftMarks(restored, 0, GetCursor(), GetCursor() + restored, GetCursor());
    SelectRange(GetCursor() - UndoRecord.Inserted(), GetCursor(), false);
    UndoRecord.Forget();
    // The saved text is the back of the gap; the insertion copes with the overlap.
    InsertBytes(Storage.GapBack(restored), restored, false, true);
}

void EditorBuffer::SelectRange(int newStart, int newEnd, bool cursorAtStart)
{
    // Positions that have gone stale (a mark past a deleted selection) are
    // kept inside the text, so the gap never moves beyond the buffer.
    newStart = std::clamp(newStart, 0, Storage.Length());
    newEnd = std::clamp(newEnd, newStart, Storage.Length());
    const int target = cursorAtStart ? newStart : newEnd;
    std::uint8_t flag = updateflag::Cursor;
    if ((newStart != Marks.Start() || newEnd != Marks.End()) && (newStart != newEnd || Marks.Any()))
        flag = updateflag::View;

    if (target != GetCursor()) {
        Storage.MoveGapTo(target);
        const int lineStart = StartOfLine(Storage, target);
        Viewport.RememberLine(GetCursorLine(), lineStart);
        CursorColumn = ColumnAt(Storage, lineStart, target);
        UndoRecord.Forget();
    }
    Marks.Set(newStart, newEnd);
    Viewport.Updates.RequestUpdate(flag);
}

void EditorBuffer::PlaceCursor(int p, std::uint8_t selectMode)
{
    int anchor = p;
    if ((selectMode & selectmode::Extend) != 0)
        anchor = GetCursor() == Marks.Start() ? Marks.End() : Marks.Start();
    if (p < anchor) {
        if ((selectMode & selectmode::Lines) != 0) {
            p = LineAbove(Storage, LineBelow(Storage, p));
            anchor = LineBelow(Storage, LineAbove(Storage, anchor));
        }
        SelectRange(p, anchor, true);
    } else {
        if ((selectMode & selectmode::Lines) != 0) {
            p = LineBelow(Storage, p);
            anchor = LineAbove(Storage, LineBelow(Storage, anchor));
        }
        SelectRange(anchor, p, false);
    }
}

void EditorBuffer::StartSelection()
{
    HideSelection();
    Marks.Selecting = true;
}

void EditorBuffer::HideSelection()
{
    Marks.Selecting = false;
    SelectRange(GetCursor(), GetCursor(), false);
}

void EditorBuffer::ToggleOverwrite()
{
    Overwrite = !Overwrite;
    Viewport.Updates.RequestUpdate(updateflag::Cursor);
}

void EditorBuffer::TrimLineEnd(std::uint8_t selectMode)
{
    const int before = GetCursor();
    const int end = EndOfLine(Storage, before);
    const int start = StartOfLine(Storage, before);
    int q = end;
    while (q > start && Storage.CharAt(q - 1) == Blank)
        --q;
    if (q < end) {
        SelectRange(q, end, true);
        DeleteSelection();
        Marks.ShiftMarks(0, end - q, q, end, GetCursor());
    }
    PlaceCursor(std::min(before, GetCursor()), selectMode);
}

void EditorBuffer::BreakLine(std::uint8_t selectMode)
{
    const int start = StartOfLine(Storage, GetCursor());
    TrimLineEnd(selectMode);
    int indentEnd = start;
    while (indentEnd < GetCursor() && (Storage.CharAt(indentEnd) == Blank || Storage.CharAt(indentEnd) == TabChar))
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
    const int cursor = GetCursor();
    PlaceCursor(MoveByLines(Storage, GetCursor(), -1), selectMode);
    TrimLineEnd(selectMode);
    PlaceCursor(cursor - (length - Storage.Length()), selectMode);
}

std::uint16_t EditorBuffer::Ask(EditorRequest& request) const
{
    if (!Hook)
        return RequestCancelled;
    return Hook(request);
}

std::uint16_t EditorBuffer::Ask(std::uint16_t code) const
{
    EditorRequest request;
    request.Code = code;
    return Ask(request);
}

EditCommandState EditorBuffer::UpdateEditCommands(bool active) const
{
    EditCommandState commands;
    if (!active)
        return commands;
    commands.Undo = UndoRecord.CanUndo();
    commands.Cut = commands.Copy = commands.Clear = Marks.Any();
    commands.Paste = false;   // there is no clipboard editor to paste from
    commands.Find = commands.Replace = commands.SearchAgain = true;
    return commands;
}

}  // namespace widgets
