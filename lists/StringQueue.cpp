#include "lists/StringQueue.h"

#include <new>
#include <stdexcept>
#include <utility>

namespace filelist {

namespace {

constexpr unsigned char LongMarker = 0xFF;
constexpr std::size_t LongLengthBytes = 4;

}  // namespace

StringQueue::StringQueue(std::size_t size) : blockSize_(size == 0 ? DefaultSize : size)
{
    try {
        used_.reserve(blockSize_);
    } catch (const std::bad_alloc&) {
        status_ = StatusNoBlock;
    } catch (const std::length_error&) {
        status_ = StatusNoBlock;
    }
}

StringQueue::StringQueue(StringQueue&& other) noexcept
    : used_(std::move(other.used_)),
      head_(std::exchange(other.head_, 0)),
      blockSize_(other.blockSize_),
      status_(other.status_)
{
    other.used_.clear();
}

StringQueue& StringQueue::operator=(StringQueue&& other) noexcept
{
    used_ = std::move(other.used_);
    other.used_.clear();
    head_ = std::exchange(other.head_, 0);
    blockSize_ = other.blockSize_;
    status_ = other.status_;
    return *this;
}

std::size_t StringQueue::CostOf(std::size_t length)
{
    return length < LongMarker ? length + 1 : length + 1 + LongLengthBytes;
}

void StringQueue::PutString(std::string_view text)
{
    if (status_ != StatusOk)
        return;
    if (UsedSize() + CostOf(text.size()) > blockSize_) {
        status_ = StatusNoRoom;
        return;
    }
    if (head_ > 0 && used_.size() + CostOf(text.size()) > blockSize_) {
        used_.erase(used_.begin(), used_.begin() + static_cast<std::ptrdiff_t>(head_));
        head_ = 0;
    }
    if (text.size() < LongMarker) {
        used_.push_back(static_cast<unsigned char>(text.size()));
    } else {
        used_.push_back(LongMarker);
        for (std::size_t i = 0; i < LongLengthBytes; ++i)
            used_.push_back(static_cast<unsigned char>(text.size() >> (8 * i)));
    }
    used_.insert(used_.end(), text.begin(), text.end());
}

std::string StringQueue::ReadFront()
{
    std::size_t length = used_[head_++];
    if (length == LongMarker) {
        length = 0;
        for (std::size_t i = 0; i < LongLengthBytes; ++i)
            length |= static_cast<std::size_t>(used_[head_++]) << (8 * i);
    }
    std::string text(used_.begin() + static_cast<std::ptrdiff_t>(head_),
                     used_.begin() + static_cast<std::ptrdiff_t>(head_ + length));
    head_ += length;
    if (head_ == used_.size()) {
        used_.clear();
        head_ = 0;
    }
    return text;
}

std::optional<std::string> StringQueue::TakeString()
{
    if (status_ != StatusOk)
        return std::nullopt;
    if (UsedSize() == 0) {
        status_ = StatusTakeFromEmpty;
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
    if (status_ != StatusOk)
        return;
    used_.clear();
    head_ = 0;
}

}  // namespace filelist
