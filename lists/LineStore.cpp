#include "lists/LineStore.h"

#include <iterator>
#include <utility>

namespace lists {

namespace {

const std::string& EmptyText()
{
    // Text returns a reference, so the empty string must outlive the call.
    static const std::string empty;
    return empty;
}

}  // namespace

const std::string& LineStore::Text(std::size_t index) const
{
    return IsInUse(index) ? Lines[index].Text : EmptyText();
}

bool LineStore::IsMarked(std::size_t index) const
{
    return IsInUse(index) && Lines[index].Marked;
}

LineKind LineStore::Kind(std::size_t index) const
{
    return IsInUse(index) ? Lines[index].Kind : LineKind::Comment;
}

void LineStore::SetText(std::size_t index, std::string text)
{
    if (!IsInUse(index) || Lines[index].Text == text)
        return;
    Tell(index, 1, 1);
    Lines[index].Text = std::move(text);
}

std::string* LineStore::MutableText(std::size_t index)
{
    if (!IsInUse(index))
        return nullptr;
    Tell(index, 1, 1);
    return &Lines[index].Text;
}

void LineStore::SetKind(std::size_t index, LineKind kind)
{
    if (!IsInUse(index) || Lines[index].Kind == kind)
        return;
    Tell(index, 1, 1);
    Lines[index].Kind = kind;
}

void LineStore::SetMark(std::size_t index, bool marked)
{
    if (!IsInUse(index) || Lines[index].Marked == marked)
        return;
    Tell(index, 1, 1);
    Lines[index].Marked = marked;
}

void LineStore::ExchangeLines(std::vector<Line>& lines)
{
    Lines.swap(lines);
    NotifyCountChanged();
}

bool LineStore::InsertLineAt(std::size_t index, std::string_view text, LineKind kind)
{
    if (IsFull() || index > Lines.size())
        return false;
    Tell(index, 0, 1);
    Lines.insert(Lines.begin() + static_cast<std::ptrdiff_t>(index), Line{std::string(text), false, kind});
    NotifyCountChanged();
    return true;
}

std::string LineStore::RemoveLineAt(std::size_t index)
{
    if (!IsInUse(index))
        return {};
    Tell(index, 1, Lines.size() <= 1 ? 1 : 0);
    std::string text = std::exchange(Lines[index].Text, {});
    if (Lines.size() <= 1)
        return text;
    Lines.erase(Lines.begin() + static_cast<std::ptrdiff_t>(index));
    NotifyCountChanged();
    return text;
}

bool LineStore::InsertLinesAt(std::size_t index, std::vector<NewLine> lines)
{
    if (!HasRoomFor(lines.size()) || index > Lines.size())
        return false;
    if (lines.empty())
        return true;
    Tell(index, 0, lines.size());
    std::vector<Line> added;
    added.reserve(lines.size());
    for (NewLine& line : lines)
        added.push_back(Line{std::move(line.Text), false, line.Kind});
    Lines.insert(Lines.begin() + static_cast<std::ptrdiff_t>(index), std::make_move_iterator(added.begin()),
                 std::make_move_iterator(added.end()));
    NotifyCountChanged();
    return true;
}

std::size_t LineStore::AppendPosition() const
{
    if (!Lines.empty() && Lines.back().Kind == LineKind::Comment && Lines.back().Text.empty())
        return Lines.size() - 1;
    return Lines.size();
}

std::size_t LineStore::RemoveMarkedLines()
{
    const std::size_t before = Lines.size();
    if (Observer == nullptr) {
        std::erase_if(Lines, [](const Line& line) { return line.Marked; });
    } else {
        // The same pass, telling each run of marked lines where it stands
        // once the runs before it are gone, first to last.
        std::size_t kept = 0;
        for (std::size_t i = 0; i < before;) {
            if (!Lines[i].Marked) {
                if (kept != i)
                    Lines[kept] = std::move(Lines[i]);
                ++kept;
                ++i;
                continue;
            }
            std::size_t end = i;
            while (end < before && Lines[end].Marked)
                ++end;
            // When every line goes, one empty line stays in their place.
            Tell(kept, i, end - i, end - i == before ? 1 : 0);
            i = end;
        }
        Lines.resize(kept);
    }
    const std::size_t removed = before - Lines.size();
    if (Lines.empty() && before > 0)
        Lines.push_back(Line{});
    if (removed > 0)
        NotifyCountChanged();
    return removed;
}

void LineStore::Clear()
{
    // Gives the memory back too: the next list may be a small one.
    if (!Lines.empty())
        Tell(0, Lines.size(), 0);
    std::vector<Line>().swap(Lines);
    NotifyCountChanged();
}

std::size_t LineStore::OwningLine(std::size_t index) const
{
    if (!IsInUse(index))
        return index;
    while (index > 0 && Lines[index].Kind == LineKind::Continuation)
        --index;
    return index;
}

std::size_t LineStore::EntryBlockEnd(std::size_t first) const
{
    // The line `first` is not checked itself. An entry at 4 with Continuation lines at 5 and 6
    // gives 7; without them it gives 5.
    std::size_t end = first + 1;
    while (end < Lines.size() && Lines[end].Kind == LineKind::Continuation)
        ++end;
    return end;
}

void LineStore::NotifyCountChanged()
{
    if (OnCountChanged)
        OnCountChanged(static_cast<int>(Lines.size()));
}

}  // namespace lists
