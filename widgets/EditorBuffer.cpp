#include "widgets/EditorBuffer.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace widgets {

EditorBuffer::EditorBuffer(int bufferSize, int viewWidth, int viewHeight, EditorRequestHook hook)
    : Requests(std::move(hook)),
      Storage(bufferSize),
      Viewport(viewWidth, viewHeight),
      Motion(Storage, UndoRecord, Marks, Viewport),
      Edit(Storage, UndoRecord, Marks, Viewport, Motion, Format, Requests)
{
    if (!Storage.Valid())
        Requests.Ask(request::OutOfMemory);
    Edit.Reset();
}

// A record too short for the text still carries the full length: 300 is stored as 0x2C, 0x01.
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

// A 10-byte record claiming 300 characters loads 8; one under 2 bytes loads an empty text.
void EditorBuffer::SetData(std::span<const std::uint8_t> record)
{
    int length = 0;
    if (record.size() >= 2)
        length = record[0] | (record[1] << 8);
    // A record that claims more than it holds or than the buffer takes is cut
    // short: the buffer is never written beyond its end.
    length = std::min(length, static_cast<int>(record.size() >= 2 ? record.size() - 2 : 0));
    Storage.Load(record.subspan(record.size() >= 2 ? 2 : 0, static_cast<std::size_t>(std::max(0, length))));
    Edit.Reset();
}

void EditorBuffer::SetText(std::string_view text)
{
    std::vector<std::uint8_t> record(2 + text.size());
    // The cap keeps the length within two bytes; without it 70000 would be stored as 4464.
    const auto length = std::min<std::size_t>(text.size(), 0xFFFF);
    record[0] = static_cast<std::uint8_t>(length & 0xFF);
    record[1] = static_cast<std::uint8_t>(length >> 8);
    std::memcpy(record.data() + 2, text.data(), text.size());
    SetData(record);
}

EditCommandState EditorBuffer::UpdateEditCommands(bool active) const
{
    EditCommandState commands;
    if (!active)
        return commands;
    commands.Undo = UndoRecord.CanUndo();
    commands.Cut = commands.Copy = commands.Clear = Marks.Any();
    commands.Paste = false;  // there is no clipboard editor to paste from
    commands.Find = commands.Replace = commands.SearchAgain = true;
    return commands;
}

}  // namespace widgets
