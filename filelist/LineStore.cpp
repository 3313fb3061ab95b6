/*
 * Keeps the lines of a list in a vector of fixed size, where the first count_ slots are in use and
 * the slots after them stay in their default state. Reads outside the used part give defaults, and
 * writes there do nothing. Insertion and removal rotate slots, which moves strings instead of
 * copying them, and report the new count through the callback once the slots are settled.
 */
#include "filelist/LineStore.h"

#include <algorithm>
#include <utility>

namespace filelist {

namespace {

const std::string& EmptyText()
{
    // Text() returns a reference, so the empty answer needs an object that outlives the call.
    static const std::string empty;
    return empty;
}

}  // namespace

LineStore::LineStore() : lines_(MaxLines) {}

const std::string& LineStore::Text(int index) const
{
    return IsInUse(index) ? lines_[index].Text : EmptyText();
}

bool LineStore::IsMarked(int index) const
{
    return IsInUse(index) && lines_[index].Marked;
}

LineKind LineStore::Kind(int index) const
{
    return IsInUse(index) ? lines_[index].Kind : LineKind::Comment;
}

void LineStore::SetText(int index, std::string text)
{
    if (IsInUse(index))
        lines_[index].Text = std::move(text);
}

void LineStore::SetKind(int index, LineKind kind)
{
    if (IsInUse(index))
        lines_[index].Kind = kind;
}

void LineStore::SetMark(int index, bool marked)
{
    if (IsInUse(index))
        lines_[index].Marked = marked;
}

bool LineStore::InsertLineAt(int index, std::string_view text, LineKind kind)
{
    if (IsFull() || index < 0 || index > count_)
        return false;
    // The free position count_ is empty, so rotating it to index moves the
    // later lines down without copying any text.
    std::rotate(lines_.begin() + index, lines_.begin() + count_, lines_.begin() + count_ + 1);
    lines_[index] = Line{std::string(text), false, kind};
    ++count_;
    NotifyCountChanged();
    return true;
}

std::string LineStore::RemoveLineAt(int index)
{
    if (!IsInUse(index))
        return {};
    std::string text = std::exchange(lines_[index].Text, {});
    if (count_ <= 1)
        return text;
    // Carries the removed slot to the end of the used part, where it is reset: removing 1 from A,
    // B, C gives A, C and the emptied slot, then a count of 2.
    std::rotate(lines_.begin() + index, lines_.begin() + index + 1, lines_.begin() + count_);
    --count_;
    lines_[count_] = Line{};
    NotifyCountChanged();
    return text;
}

void LineStore::Clear()
{
    for (int i = 0; i < count_; ++i)
        lines_[i] = Line{};
    count_ = 0;
    NotifyCountChanged();
}

int LineStore::OwningLine(int index) const
{
    if (!IsInUse(index))
        return index;
    while (index > 0 && lines_[index].Kind == LineKind::Continuation)
        --index;
    return index;
}

// The position first is not checked; the result is at least first + 1.
int LineStore::EntryBlockEnd(int first) const
{
    int end = first + 1;
    while (end < count_ && lines_[end].Kind == LineKind::Continuation)
        ++end;
    return end;
}

void LineStore::SetCountChanged(std::function<void(int)> onCountChanged)
{
    onCountChanged_ = std::move(onCountChanged);
}

void LineStore::NotifyCountChanged()
{
    if (onCountChanged_)
        onCountChanged_(count_);
}

}  // namespace filelist
