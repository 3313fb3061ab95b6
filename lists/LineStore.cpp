#include "lists/LineStore.h"

#include <iterator>
#include <utility>

namespace filelist {

namespace {

const std::string& EmptyText()
{
    static const std::string empty;
    return empty;
}

}  // namespace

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
    if (IsFull() || index > lines_.size())
        return false;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(index), Line{std::string(text), false, kind});
    NotifyCountChanged();
    return true;
}

std::string LineStore::RemoveLineAt(std::size_t index)
{
    if (!IsInUse(index))
        return {};
    std::string text = std::exchange(lines_[index].Text, {});
    if (lines_.size() <= 1)
        return text;
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(index));
    NotifyCountChanged();
    return text;
}

bool LineStore::InsertLinesAt(std::size_t index, std::vector<NewLine> lines)
{
    if (!HasRoomFor(lines.size()) || index > lines_.size())
        return false;
    if (lines.empty())
        return true;
    std::vector<Line> added;
    added.reserve(lines.size());
    for (NewLine& line : lines)
        added.push_back(Line{std::move(line.Text), false, line.Kind});
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(index), std::make_move_iterator(added.begin()),
                  std::make_move_iterator(added.end()));
    NotifyCountChanged();
    return true;
}

std::size_t LineStore::RemoveMarkedLines()
{
    const std::size_t before = lines_.size();
    std::erase_if(lines_, [](const Line& line) { return line.Marked; });
    const std::size_t removed = before - lines_.size();
    if (lines_.empty() && before > 0)
        lines_.push_back(Line{});
    if (removed > 0)
        NotifyCountChanged();
    return removed;
}

void LineStore::Clear()
{
    // Gives the memory back too: the next list may be a small one.
    std::vector<Line>().swap(lines_);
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
    while (end < lines_.size() && lines_[end].Kind == LineKind::Continuation)
        ++end;
    return end;
}

void LineStore::NotifyCountChanged()
{
    if (OnCountChanged)
        OnCountChanged(static_cast<int>(lines_.size()));
}

}  // namespace filelist
