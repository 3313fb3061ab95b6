#pragma once

#include "lists/LineStore.h"

#include <string>
#include <vector>

namespace lists::test {

struct Line {
    std::string Text;
    LineKind Kind = LineKind::Comment;
    bool Marked = false;
    bool operator==(const Line&) const = default;
};

inline void Fill(LineStore& store, const std::vector<Line>& lines)
{
    // Taken before the insertion, because it is both the place of the new lines and the offset of
    // their marks: with 3 lines already stored, lines[0] is marked at index 3.
    const std::size_t first = store.Count();
    std::vector<LineStore::NewLine> added;
    for (const Line& line : lines)
        added.push_back({line.Text, line.Kind});
    store.InsertLinesAt(first, std::move(added));
    for (std::size_t i = 0; i < lines.size(); ++i)
        store.SetMark(first + i, lines[i].Marked);
}

// Appends empty Comment lines until `room` lines are left.
inline void FillLeaving(LineStore& store, std::size_t room = 0)
{
    // Needs room + Count() to be at most MaxLines, as the subtraction is unsigned and would wrap.
    store.InsertLinesAt(store.Count(), std::vector<LineStore::NewLine>(LineStore::MaxLines - room - store.Count()));
}

inline std::vector<Line> LinesOf(const LineStore& store)
{
    std::vector<Line> lines;
    for (std::size_t i = 0; i < store.Count(); ++i)
        lines.push_back({store.Text(i), store.Kind(i), store.IsMarked(i)});
    return lines;
}

constexpr LineKind Entry = LineKind::FileEntry;
constexpr LineKind Cont = LineKind::Continuation;
constexpr LineKind Comment = LineKind::Comment;

}  // namespace lists::test
