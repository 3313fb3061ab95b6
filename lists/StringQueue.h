#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lists {

// A first-in first-out buffer of strings in one block of bytes of a fixed
// size: the clipboard, and the names of files that could not be erased. The
// operation that creates it owns it. Once its status is not StatusOk, puts
// and takes do nothing; TakeAll still hands back what was stored.
class StringQueue {
public:
    static constexpr int StatusOk = 0;
    static constexpr int StatusNoBlock = -2;  // the block could not be obtained
    static constexpr int StatusTakeFromEmpty = -3;
    static constexpr int StatusNoRoom = -4;  // a string did not fit

    static constexpr std::size_t DefaultSize = 16384;
    // The clipboard's block: room for the lines of a list of the largest
    // size the line store holds, at the length of real list lines. Only the
    // part in use takes memory.
    static constexpr std::size_t ClipboardSize = 16u << 20;

    // A size of 0 means DefaultSize.
    explicit StringQueue(std::size_t size = 0);
    StringQueue(StringQueue&& other) noexcept;
    StringQueue& operator=(StringQueue&& other) noexcept;

    int Status() const { return LastStatus; }
    std::size_t BlockSize() const { return BlockBytes; }
    // Bytes in use: each string takes its length and one length byte (five
    // for a string of 255 bytes or more, so that long lines are kept whole).
    std::size_t UsedSize() const { return Used.size() - Head; }

    void PutString(std::string_view text);
    // The first string, or nothing when the status is not StatusOk or the
    // queue is empty (which sets StatusTakeFromEmpty).
    std::optional<std::string> TakeString();
    // Every stored string in order, also after an overflow; empties the queue
    // and leaves the status as it is.
    std::vector<std::string> TakeAll();
    // Empties the queue, only when the status is StatusOk.
    void Truncate();

private:
    static std::size_t CostOf(std::size_t length);
    std::string ReadFront();

    std::vector<unsigned char> Used;  // the stored strings; capacity is the block
    std::size_t Head = 0;             // bytes already taken from the front
    std::size_t BlockBytes = 0;
    int LastStatus = StatusOk;
};

}  // namespace lists
