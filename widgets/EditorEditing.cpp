#include "widgets/EditorBuffer.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace widgets {

namespace {

constexpr std::uint8_t Blank = 0x20;
constexpr std::uint8_t TabChar = 0x09;

}  // namespace

bool EditorBuffer::InsertBytes(const std::uint8_t* source, int length, bool allowUndo, bool selectText)
{
    Selecting = false;
    const int sel = SelEnd - SelStart;
    if (sel == 0 && length == 0)
        return true;

    const int del = allowUndo ? UndoShare(sel) : 0;

    const long newSize = static_cast<long>(TextLength) + DeletedCount - sel + del + length;
    if (newSize > static_cast<long>(TextLength) + DeletedCount
        && (newSize > MaxBufferLength || !SetBufferSize(static_cast<int>(newSize)))) {
        Ask(request::OutOfMemory);
        // The selection collapses onto its start; the cursor goes with it, as
        // it must always stand at an end of the selection.
        if (Cursor == SelStart)
            SelEnd = SelStart;
        else
            SelectRange(SelStart, SelStart, true);
        return false;
    }

    const int selLines = CountCrs(BufferOffset(SelStart), sel);
    if (Cursor == SelEnd)
        ReleaseSelectionBeforeCursor(sel, del, selLines, allowUndo);
    if (ViewLine > CursorLine)
        ViewLine = std::max(ViewLine - selLines, CursorLine);

    if (length > 0)
        std::memmove(Buffer.data() + Cursor, source, static_cast<std::size_t>(length));
    const int lines = CountCrs(Cursor, length);
    Cursor += length;
    CursorLine += lines;
    // The lengths first: the line start and column below read the new text.
    TextLength += length - sel;
    GapLength -= length - sel;
    TopLineNumber = CursorLine;
    TopLinePosition = StartOfLine(Cursor);
    CursorColumn = ColumnAt(TopLinePosition, Cursor);
    if (!selectText)
        SelStart = Cursor;
    SelEnd = Cursor;
    if (allowUndo) {
        DeletedCount += del;
        InsertedCount += length;
    }
    LineCount += lines - selLines;
    ViewLine = std::max(0, std::min(ViewLine, LineCount - ViewHeight));
    Modified = true;
    SetBufferSize(TextLength + DeletedCount);
    RequestUpdate(selLines == 0 && lines == 0 ? updateflag::Row : updateflag::View);
    return true;
}

int EditorBuffer::UndoShare(int sel) const
{
    // A selection after the cursor is deleted text as a whole; one before it
    // may partly be text this edit group typed, which undo simply drops.
    if (Cursor == SelStart)
        return sel;
    return sel > InsertedCount ? sel - InsertedCount : 0;
}

void EditorBuffer::ReleaseSelectionBeforeCursor(int sel, int del, int selLines, bool allowUndo)
{
    if (allowUndo) {
        // The deleted text is kept at the back of the gap, in text order,
        // in front of what the edit group deleted before.
        auto* data = Buffer.data();
        if (del > 0)
            std::memmove(data + Cursor + GapLength - DeletedCount - del, data + SelStart,
                         static_cast<std::size_t>(del));
        InsertedCount -= sel - del;
    }
    Cursor = SelStart;
    CursorLine -= selLines;
}

bool EditorBuffer::InsertChars(const std::uint8_t* text, int length, bool selectText)
{
    if (text != nullptr)
        ShiftMarks(length, 0, SelStart, SelEnd);
    return InsertBytes(text, length, UndoEnabled, selectText);
}

bool EditorBuffer::InsertChars(std::string_view text, bool selectText)
{
    return InsertChars(reinterpret_cast<const std::uint8_t*>(text.data()), static_cast<int>(text.size()),
                       selectText);
}

bool EditorBuffer::DeleteSelection()
{
    return InsertChars(nullptr, 0, false);
}

void EditorBuffer::InsertFrom(const EditorBuffer& other)
{
    std::string selected;
    for (int p = other.SelStart; p < other.SelEnd; ++p)
        selected.push_back(static_cast<char>(other.CharAt(p)));
    InsertChars(selected, false);
}

void EditorBuffer::RemoveRange(int start, int end, bool deleteSelection)
{
    ShiftMarks(0, end - start, start, end);
    if (deleteSelection && HasSelection()) {
        DeleteSelection();
        return;
    }
    // Forward part first, then the backward part, so that both end up in the
    // undo record in text order.
    SelectRange(Cursor, end, true);
    DeleteSelection();
    SelectRange(start, Cursor, false);
    DeleteSelection();
}

void EditorBuffer::ShiftMarks(int inserted, int deleted, int start, int end)
{
    for (int& mark : Marks) {
        if (inserted > 0) {
            if (mark != 0 && mark >= Cursor)
                mark += inserted;
        } else if (mark >= start) {
            if (mark < end) {
                mark = 0;
            } else {
                mark -= deleted;
                if (mark <= 0)
                    mark = 0;
            }
        }
    }
    if (inserted > 0)
        ParagraphEnd += inserted;
    else
        ParagraphEnd = std::max(0, ParagraphEnd - deleted);
}

void EditorBuffer::UndoLastEdit()
{
    if (DeletedCount == 0 && InsertedCount == 0)
        return;
    ShiftMarks(DeletedCount, 0, Cursor, Cursor + DeletedCount);
    SelectRange(Cursor - InsertedCount, Cursor, false);
    const int restored = DeletedCount;
    DeletedCount = InsertedCount = 0;
    // The saved text is the tail of the gap; InsertBytes copies it with
    // memmove, which copes with the overlap.
    InsertBytes(Buffer.data() + Cursor + GapLength - restored, restored, false, true);
}

void EditorBuffer::SelectRange(int newStart, int newEnd, bool cursorAtStart)
{
    // Positions that have gone stale (a mark past a deleted selection) are
    // kept inside the text, so the gap never moves beyond the buffer.
    newStart = std::clamp(newStart, 0, TextLength);
    newEnd = std::clamp(newEnd, newStart, TextLength);
    const int target = cursorAtStart ? newStart : newEnd;
    std::uint8_t flag = updateflag::Cursor;
    if ((newStart != SelStart || newEnd != SelEnd) && (newStart != newEnd || SelStart != SelEnd))
        flag = updateflag::View;

    if (target != Cursor) {
        MoveGapTo(target);
        TopLineNumber = CursorLine;
        TopLinePosition = StartOfLine(target);
        CursorColumn = ColumnAt(TopLinePosition, target);
        DeletedCount = InsertedCount = 0;
        SetBufferSize(TextLength);
    }
    SelStart = newStart;
    SelEnd = newEnd;
    RequestUpdate(flag);
}

void EditorBuffer::PlaceCursor(int p, std::uint8_t selectMode)
{
    int anchor = p;
    if ((selectMode & selectmode::Extend) != 0)
        anchor = Cursor == SelStart ? SelEnd : SelStart;
    if (p < anchor) {
        if ((selectMode & selectmode::Lines) != 0) {
            p = LineAbove(LineBelow(p));
            anchor = LineBelow(LineAbove(anchor));
        }
        SelectRange(p, anchor, true);
    } else {
        if ((selectMode & selectmode::Lines) != 0) {
            p = LineBelow(p);
            anchor = LineAbove(LineBelow(anchor));
        }
        SelectRange(anchor, p, false);
    }
}

void EditorBuffer::StartSelection()
{
    HideSelection();
    Selecting = true;
}

void EditorBuffer::HideSelection()
{
    Selecting = false;
    SelectRange(Cursor, Cursor, false);
}

void EditorBuffer::TrimLineEnd(std::uint8_t selectMode)
{
    const int before = Cursor;
    const int end = EndOfLine(Cursor);
    const int start = StartOfLine(Cursor);
    int q = end;
    while (q > start && CharAt(q - 1) == Blank)
        --q;
    if (q < end) {
        SelectRange(q, end, true);
        DeleteSelection();
        ShiftMarks(0, end - q, q, end);
    }
    PlaceCursor(std::min(before, Cursor), selectMode);
}

void EditorBuffer::BreakLine(std::uint8_t selectMode)
{
    const int start = StartOfLine(Cursor);
    TrimLineEnd(selectMode);
    int indentEnd = start;
    while (indentEnd < Cursor && (CharAt(indentEnd) == Blank || CharAt(indentEnd) == TabChar))
        ++indentEnd;
    // Copied out first: the insertion below writes into the buffer the indentation is read from.
    std::string indentation;
    for (int p = start; p < indentEnd; ++p)
        indentation.push_back(static_cast<char>(CharAt(p)));

    if (!InsertChars("\r\n", false))
        return;
    if (AutoIndent)
        InsertChars(indentation, false);
    const int length = TextLength;
    const int cursor = Cursor;
    PlaceCursor(MoveByLines(Cursor, -1), selectMode);
    TrimLineEnd(selectMode);
    PlaceCursor(cursor - (length - TextLength), selectMode);
}

void EditorBuffer::ScrollView(int column, int line)
{
    column = std::max(0, std::min(column, ColumnLimit - ViewWidth));
    line = std::max(0, std::min(line, LineCount - ViewHeight));
    if (column != ViewColumn || line != ViewLine) {
        ViewColumn = column;
        ViewLine = line;
        RequestUpdate(updateflag::View);
    }
}

void EditorBuffer::KeepCursorVisible(bool centre)
{
    if (centre)
        ScrollView(CursorColumn - ViewWidth + 1, CursorLine - ViewHeight / 2);
    else
        ScrollView(std::max(CursorColumn - ViewWidth + 1, std::min(ViewColumn, CursorColumn)),
                   std::max(CursorLine - ViewHeight + 1, std::min(ViewLine, CursorLine)));
}

void EditorBuffer::SetViewSize(int width, int height)
{
    ViewWidth = std::max(1, width);
    ViewHeight = std::max(1, height);
    ViewColumn = std::max(0, std::min(ViewColumn, ColumnLimit - ViewWidth));
    ViewLine = std::max(0, std::min(ViewLine, LineCount - ViewHeight));
    RequestUpdate(updateflag::View);
}

}  // namespace widgets
