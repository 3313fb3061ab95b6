#include "widgets/EditorBuffer.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace widgets {

namespace {

constexpr std::uint8_t Cr = 0x0D;
constexpr std::uint8_t Lf = 0x0A;
constexpr std::uint8_t TabChar = 0x09;

std::string InitialTabSettings()
{
    std::string tabs(70, ' ');
    for (std::size_t i = 4; i < tabs.size(); i += 5)
        tabs[i] = 'x';
    return tabs;
}

}  // namespace

EditorBuffer::EditorBuffer(int bufferSize, int viewWidth, int viewHeight, EditorRequestHook hook)
    : Hook(std::move(hook)), ViewWidth(std::max(1, viewWidth)), ViewHeight(std::max(1, viewHeight))
{
    BufferSize = std::clamp(bufferSize, 0, MaxBufferLength);
    try {
        Buffer.assign(static_cast<std::size_t>(BufferSize), 0);
        IsValid = true;
    } catch (const std::bad_alloc&) {
        Ask(request::OutOfMemory);
        BufferSize = 0;
    }
    SetTextLength(0);
    Marks.fill(0);
    TabSettings = InitialTabSettings();
    RightMargin = DefaultRightMargin;
}

void EditorBuffer::GetData(std::span<std::uint8_t> record) const
{
    std::fill(record.begin(), record.end(), 0);
    if (record.size() < 2)
        return;
    record[0] = static_cast<std::uint8_t>(TextLength & 0xFF);
    record[1] = static_cast<std::uint8_t>(TextLength >> 8);
    const std::size_t room = std::min<std::size_t>(record.size() - 2, static_cast<std::size_t>(TextLength));
    for (std::size_t i = 0; i < room; ++i)
        record[2 + i] = CharAt(static_cast<int>(i));
}

void EditorBuffer::SetData(std::span<const std::uint8_t> record)
{
    int length = 0;
    if (record.size() >= 2)
        length = record[0] | (record[1] << 8);
    // A record that claims more than it holds or than the buffer takes is cut
    // short: the buffer is never written beyond its end.
    length = std::min({length, BufferSize, static_cast<int>(record.size() >= 2 ? record.size() - 2 : 0)});
    std::copy_n(record.begin() + 2, length, Buffer.begin() + (BufferSize - length));
    SetTextLength(length);
}

std::string EditorBuffer::Text() const
{
    std::string text(static_cast<std::size_t>(TextLength), '\0');
    for (int p = 0; p < TextLength; ++p)
        text[static_cast<std::size_t>(p)] = static_cast<char>(CharAt(p));
    return text;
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

void EditorBuffer::SetTextLength(int length)
{
    TextLength = std::clamp(length, 0, BufferSize);
    GapLength = BufferSize - TextLength;
    SelStart = SelEnd = Cursor = 0;
    CursorColumn = CursorLine = 0;
    ViewColumn = ViewLine = 0;
    TopLineNumber = TopLinePosition = 0;
    DeletedCount = InsertedCount = 0;
    LineCount = CountCrs(GapLength, TextLength) + 1;
    Modified = false;
    RequestUpdate(updateflag::View);
}

int EditorBuffer::CountCrs(int offset, int length) const
{
    if (length <= 0)
        return 0;
    const auto first = Buffer.begin() + offset;
    return static_cast<int>(std::count(first, first + length, Cr));
}

std::uint8_t EditorBuffer::CharAt(int p) const
{
    if (p < 0 || p >= TextLength)
        return 0;
    return Buffer[static_cast<std::size_t>(BufferOffset(p))];
}

int EditorBuffer::EndOfLine(int p) const
{
    while (p < TextLength && CharAt(p) != Cr)
        ++p;
    return std::min(p, TextLength);
}

int EditorBuffer::StartOfLine(int p) const
{
    while (p > 0) {
        --p;
        if (CharAt(p) == Cr) {
            const int after = p + 1;
            if (after != Cursor && after < TextLength && CharAt(after) == Lf)
                return after + 1;
            return after;
        }
    }
    return 0;
}

int EditorBuffer::CharAfter(int p) const
{
    if (p >= TextLength)
        return TextLength;
    if (p + 1 < TextLength && CharAt(p) == Cr && CharAt(p + 1) == Lf)
        return p + 2;
    return p + 1;
}

int EditorBuffer::CharBefore(int p) const
{
    if (p <= 0)
        return 0;
    if (p >= 2 && CharAt(p - 2) == Cr && CharAt(p - 1) == Lf)
        return p - 2;
    return p - 1;
}

int EditorBuffer::ColumnAt(int lineStart, int p) const
{
    int column = 0;
    for (int i = lineStart; i < p; ++i) {
        if (CharAt(i) == TabChar)
            column |= 7;
        ++column;
    }
    return column;
}

int EditorBuffer::PositionAtColumn(int lineStart, int column) const
{
    int position = 0;
    int p = lineStart;
    while (position < column && p < TextLength && CharAt(p) != Cr) {
        if (CharAt(p) == TabChar)
            position |= 7;
        ++position;
        ++p;
    }
    if (position > column)
        --p;
    return p;
}

int EditorBuffer::MoveByLines(int p, int count) const
{
    int before = p;
    p = StartOfLine(p);
    const int column = ColumnAt(p, before);
    while (count != 0) {
        before = p;
        if (count < 0) {
            p = LineAbove(p);
            ++count;
        } else {
            p = LineBelow(p);
            --count;
        }
    }
    if (p != before)
        p = PositionAtColumn(p, column);
    return p;
}

int EditorBuffer::WordAfter(int p) const
{
    while (p < TextLength && IsWordChar(CharAt(p)))
        p = CharAfter(p);
    while (p < TextLength && !IsWordChar(CharAt(p)))
        p = CharAfter(p);
    return p;
}

int EditorBuffer::WordBefore(int p) const
{
    while (p > 0 && !IsWordChar(CharAt(CharBefore(p))))
        p = CharBefore(p);
    while (p > 0 && IsWordChar(CharAt(CharBefore(p))))
        p = CharBefore(p);
    return p;
}

void EditorBuffer::MoveGapTo(int p)
{
    auto* data = Buffer.data();
    if (p > Cursor) {
        const int count = p - Cursor;
        std::memmove(data + Cursor, data + Cursor + GapLength, static_cast<std::size_t>(count));
        CursorLine += CountCrs(Cursor, count);
        Cursor = p;
    } else if (p < Cursor) {
        const int count = Cursor - p;
        Cursor = p;
        CursorLine -= CountCrs(Cursor, count);
        std::memmove(data + Cursor + GapLength, data + Cursor, static_cast<std::size_t>(count));
    }
}

void EditorBuffer::EndUpdate()
{
    if (UpdateLock > 0) {
        --UpdateLock;
        if (UpdateLock == 0)
            ApplyUpdate();
    }
}

void EditorBuffer::RequestUpdate(std::uint8_t flags)
{
    UpdateFlags = static_cast<std::uint8_t>(UpdateFlags | flags);
    if (UpdateLock == 0)
        ApplyUpdate();
}

void EditorBuffer::ApplyUpdate()
{
    if (UpdateFlags == 0)
        return;
    const std::uint8_t flags = UpdateFlags;
    UpdateFlags = 0;
    if (Sink != nullptr)
        Sink->ApplyEditorUpdate(flags);
}

int EditorBuffer::LineStartForRow(int row) const
{
    const int line = ViewLine + row;
    if (line >= LineCount)
        return -1;
    int p = TopLinePosition;
    int number = TopLineNumber;
    // Walk from the cached line, which is where the last edit or cursor move happened.
    while (number < line) {
        p = LineBelow(p);
        ++number;
    }
    while (number > line) {
        p = LineAbove(p);
        --number;
    }
    return p;
}

int EditorBuffer::PositionAt(int column, int row) const
{
    return PositionAtColumn(MoveByLines(TopLinePosition, row + ViewLine - TopLineNumber), column + ViewColumn);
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
    commands.Undo = DeletedCount != 0 || InsertedCount != 0;
    commands.Cut = commands.Copy = commands.Clear = HasSelection();
    commands.Paste = false;   // there is no clipboard editor to paste from
    commands.Find = commands.Replace = commands.SearchAgain = true;
    return commands;
}

}  // namespace widgets
