#pragma once

#include "lists/LineStore.h"

#include <string>
#include <vector>

namespace filelist::test {

struct Line {
    std::string Text;
    LineKind Kind = LineKind::Comment;
    bool Marked = false;
    bool operator==(const Line&) const = default;
};

inline void Fill(LineStore& store, const std::vector<Line>& lines)
{
    for (const Line& line : lines) {
        store.AppendLine(line.Text, line.Kind);
        store.SetMark(store.Count() - 1, line.Marked);
    }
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

}  // namespace filelist::test
