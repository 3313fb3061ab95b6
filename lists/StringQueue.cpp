#include "lists/StringQueue.h"

#include <new>
#include <stdexcept>
#include <utility>

namespace lists {

namespace {

// Marks a length kept in the next four bytes, low byte first. A length of 254 is stored as FE and
// costs 255 bytes with its text; 255 is stored as FF FF 00 00 00 and costs 260.
constexpr unsigned char LongMarker = 0xFF;
constexpr std::size_t LongLengthBytes = 4;

}  // namespace

StringQueue::StringQueue(std::size_t size) : BlockBytes(size == 0 ? DefaultSize : size)
{
    try {
        Used.reserve(BlockBytes);
    } catch (const std::bad_alloc&) {
        LastStatus = StatusNoBlock;
    } catch (const std::length_error&) {
        LastStatus = StatusNoBlock;
    }
}

StringQueue::StringQueue(StringQueue&& other) noexcept
    : Used(std::move(other.Used)),
      Head(std::exchange(other.Head, 0)),
      BlockBytes(other.BlockBytes),
      LastStatus(other.LastStatus)
{
    other.Used.clear();
}

StringQueue& StringQueue::operator=(StringQueue&& other) noexcept
{
    Used = std::move(other.Used);
    // Together with Head at 0 this leaves the source empty, whatever the vector's move left in it.
    other.Used.clear();
    Head = std::exchange(other.Head, 0);
    BlockBytes = other.BlockBytes;
    LastStatus = other.LastStatus;
    return *this;
}

std::size_t StringQueue::CostOf(std::size_t length)
{
    return length < LongMarker ? length + 1 : length + 1 + LongLengthBytes;
}

void StringQueue::PutString(std::string_view text)
{
    if (LastStatus != StatusOk)
        return;
    if (UsedSize() + CostOf(text.size()) > BlockBytes) {
        LastStatus = StatusNoRoom;
        return;
    }
    // Shifts the live bytes down only when the tail lacks room. With a block of 100, 90 bytes
    // stored and Head at 40, a string of 20 costs 21: 50 + 21 fits, 90 + 21 does not, so the 40
    // dead bytes go.
    if (Head > 0 && Used.size() + CostOf(text.size()) > BlockBytes) {
        Used.erase(Used.begin(), Used.begin() + static_cast<std::ptrdiff_t>(Head));
        Head = 0;
    }
    if (text.size() < LongMarker) {
        Used.push_back(static_cast<unsigned char>(text.size()));
    } else {
        Used.push_back(LongMarker);
        for (std::size_t i = 0; i < LongLengthBytes; ++i)
            Used.push_back(static_cast<unsigned char>(text.size() >> (8 * i)));
    }
    Used.insert(Used.end(), text.begin(), text.end());
}

// Needs a queue that is not empty: both callers test UsedSize first, as nothing here checks the
// bounds.
std::string StringQueue::ReadFront()
{
    std::size_t length = Used[Head++];
    if (length == LongMarker) {
        length = 0;
        for (std::size_t i = 0; i < LongLengthBytes; ++i)
            length |= static_cast<std::size_t>(Used[Head++]) << (8 * i);
    }
    std::string text(Used.begin() + static_cast<std::ptrdiff_t>(Head),
                     Used.begin() + static_cast<std::ptrdiff_t>(Head + length));
    Head += length;
    if (Head == Used.size()) {
        Used.clear();
        Head = 0;
    }
    return text;
}

std::optional<std::string> StringQueue::TakeString()
{
    if (LastStatus != StatusOk)
        return std::nullopt;
    if (UsedSize() == 0) {
        // The status sticks, so draining with TakeString until it gives nothing blocks later puts;
        // TakeAll avoids this by testing the size.
        LastStatus = StatusTakeFromEmpty;
        return std::nullopt;
    }
    return ReadFront();
}

std::vector<std::string> StringQueue::TakeAll()
{
    std::vector<std::string> texts;
    while (UsedSize() > 0)
        texts.push_back(ReadFront());
    return texts;
}

void StringQueue::Truncate()
{
    if (LastStatus != StatusOk)
        return;
    Used.clear();
    Head = 0;
}

}  // namespace lists
