#include "lists/LineStore.h"

#include <algorithm>
#include <utility>

namespace filelist {

namespace {

const std::string& EmptyText()
{
    static const std::string empty;
    return empty;
}

}  // namespace

LineStore::LineStore() : lines_(MaxLines) {}

const std::string& LineStore::Text(std::size_t index) const
{
    return IsInUse(index) ? lines_[index].Text : EmptyText();
}

bool LineStore::IsMarked(std::size_t index) const
{
    return IsInUse(index) && lines_[index].Marked;
}

LineKind LineStore::Kind(std::size_t index) const
{
    return IsInUse(index) ? lines_[index].Kind : LineKind::Comment;
}

void LineStore::SetText(std::size_t index, std::string text)
{
    if (IsInUse(index))
        lines_[index].Text = std::move(text);
}

void LineStore::SetKind(std::size_t index, LineKind kind)
{
    if (IsInUse(index))
        lines_[index].Kind = kind;
}

void LineStore::SetMark(std::size_t index, bool marked)
{
    if (IsInUse(index))
        lines_[index].Marked = marked;
}

bool LineStore::InsertLineAt(std::size_t index, std::string_view text, LineKind kind)
{
    if (IsFull() || index > count_)
        return false;
    // The free position count_ is empty, so rotating it to index moves the
    // later lines down without copying any text.
    const auto at = [this](std::size_t i) { return lines_.begin() + static_cast<std::ptrdiff_t>(i); };
    std::rotate(at(index), at(count_), at(count_ + 1));
    lines_[index] = Line{std::string(text), false, kind};
    ++count_;
    NotifyCountChanged();
    return true;
}

std::string LineStore::RemoveLineAt(std::size_t index)
{
    if (!IsInUse(index))
        return {};
    std::string text = std::exchange(lines_[index].Text, {});
    if (count_ <= 1)
        return text;
    const auto at = [this](std::size_t i) { return lines_.begin() + static_cast<std::ptrdiff_t>(i); };
    std::rotate(at(index), at(index + 1), at(count_));
    --count_;
    lines_[count_] = Line{};
    NotifyCountChanged();
    return text;
}

void LineStore::Clear()
{
    for (std::size_t i = 0; i < count_; ++i)
        lines_[i] = Line{};
    count_ = 0;
    NotifyCountChanged();
}

std::size_t LineStore::OwningLine(std::size_t index) const
{
    if (!IsInUse(index))
        return index;
    while (index > 0 && lines_[index].Kind == LineKind::Continuation)
        --index;
    return index;
}

std::size_t LineStore::EntryBlockEnd(std::size_t first) const
{
    std::size_t end = first + 1;
    while (end < count_ && lines_[end].Kind == LineKind::Continuation)
        ++end;
    return end;
}

void LineStore::NotifyCountChanged()
{
    if (OnCountChanged)
        OnCountChanged(static_cast<int>(count_));
}

}  // namespace filelist
