#include "lists/LineHistory.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace lists {

LineHistory::~LineHistory()
{
    if (Recording != nullptr)
        Recording->Observe(nullptr);
}

void LineHistory::BeginStep(LineStore& store, bool modifiedBefore)
{
    if (Recording != nullptr)
        Recording->Observe(nullptr);
    Recording = &store;
    Current = Step{};
    Current.ModifiedBefore = modifiedBefore;
    store.Observe(this);
}

void LineHistory::EndStep()
{
    if (Recording == nullptr)
        return;
    DropUnchangedPieces();
    Recording->Observe(nullptr);
    Recording = nullptr;
    Step step = std::exchange(Current, Step{});
    if (step.Pieces.empty())
        return;
    // A new change makes what was undone before it no longer redoable.
    for (const Step& undone : Redos)
        Used -= undone.Bytes;
    Redos.clear();
    step.Bytes = BytesOf(step);
    Used += step.Bytes;
    Steps.push_back(std::move(step));
    while (Used > MemoryLimit && !Steps.empty()) {
        Used -= Steps.front().Bytes;
        Steps.pop_front();
        Begins = Beginning::Dropped;
    }
}

void LineHistory::Clear(Beginning why)
{
    Steps.clear();
    Redos.clear();
    Used = 0;
    Begins = why;
}

void LineHistory::BeforeChange(std::size_t first, std::span<const LineStore::Line> going, std::size_t newCount)
{
    const std::size_t count = going.size();
    const std::size_t end = first + count;
    // Every line that is in no piece yet lies in [first, end): the
    // pieces taken in all touch that range. So its old lines are `going`.
    const auto copyLines = [&](std::size_t from, std::size_t to, std::vector<LineStore::Line>& into) {
        into.insert(into.end(), going.begin() + static_cast<std::ptrdiff_t>(from - first),
                    going.begin() + static_cast<std::ptrdiff_t>(to - first));
    };
    std::vector<Piece>& pieces = Current.Pieces;
    // The pieces that overlap or touch [first, end): one piece is made of
    // them, the unchanged lines between them copied in as they are.
    const auto from =
        std::partition_point(pieces.begin(), pieces.end(), [first](const Piece& piece) { return piece.End() < first; });
    auto to = from;
    while (to != pieces.end() && to->First <= end)
        ++to;
    Piece merged;
    if (from == to) {
        merged.First = first;
        merged.Count = count;
        copyLines(first, end, merged.Old);
    } else {
        merged.First = std::min(first, from->First);
        const std::size_t mergedEnd = std::max(end, std::prev(to)->End());
        std::size_t at = merged.First;
        auto piece = from;
        // A piece that a change extends at its end grows in place: lines
        // changed one after the other cost one line each.
        if (from->First <= first) {
            merged.Old = std::move(from->Old);
            at = from->End();
            ++piece;
        }
        for (; piece != to; ++piece) {
            copyLines(at, piece->First, merged.Old);
            std::move(piece->Old.begin(), piece->Old.end(), std::back_inserter(merged.Old));
            at = piece->End();
        }
        copyLines(at, mergedEnd, merged.Old);
        merged.Count = mergedEnd - merged.First;
    }
    merged.Count = merged.Count - count + newCount;
    auto placed = pieces.erase(from, to);
    placed = pieces.insert(placed, std::move(merged));
    if (newCount != count) {
        for (auto later = std::next(placed); later != pieces.end(); ++later)
            later->First = later->First - count + newCount;
    }
}

void LineHistory::DropUnchangedPieces()
{
    // A change that put a line back as it was (marked and unmarked again)
    // leaves nothing to undo there.
    std::erase_if(Current.Pieces, [this](const Piece& piece) {
        if (piece.Count != piece.Old.size())
            return false;
        for (std::size_t i = 0; i < piece.Count; ++i) {
            const LineStore::Line& old = piece.Old[i];
            const std::size_t line = piece.First + i;
            if (old.Text != Recording->Text(line) || old.Marked != Recording->IsMarked(line) ||
                old.Kind != Recording->Kind(line))
                return false;
        }
        return true;
    });
}

std::size_t LineHistory::BytesOf(const Step& step)
{
    std::size_t bytes = sizeof(Step) + step.Pieces.capacity() * sizeof(Piece);
    for (const Piece& piece : step.Pieces) {
        bytes += piece.Old.capacity() * sizeof(LineStore::Line);
        for (const LineStore::Line& line : piece.Old)
            bytes += line.Text.capacity();
    }
    return bytes;
}

std::optional<LineHistory::Undone> LineHistory::Undo(LineStore& store, bool modifiedNow)
{
    return TakeBack(store, Steps, Redos, modifiedNow);
}

std::optional<LineHistory::Undone> LineHistory::Redo(LineStore& store, bool modifiedNow)
{
    return TakeBack(store, Redos, Steps, modifiedNow);
}

std::optional<LineHistory::Undone> LineHistory::TakeBack(LineStore& store, std::deque<Step>& from, std::deque<Step>& to,
                                                         bool modifiedNow)
{
    if (from.empty())
        return std::nullopt;
    Step step = std::move(from.back());
    from.pop_back();
    Used -= step.Bytes;
    // One pass over the lines: those between the pieces are moved over,
    // each piece's old lines put in its place. The lines a piece replaces
    // become the piece of the step that puts them back again.
    std::vector<LineStore::Line> now;
    store.ExchangeLines(now);
    std::vector<LineStore::Line> restored;
    std::size_t size = now.size();
    for (const Piece& piece : step.Pieces)
        size = size - piece.Count + piece.Old.size();
    restored.reserve(size);
    Step back;
    back.ModifiedBefore = modifiedNow;
    std::size_t at = 0;
    for (Piece& piece : step.Pieces) {
        // Clamped, so that lines changed behind the history's back cannot
        // make a range run backwards.
        const std::size_t first = std::clamp(piece.First, at, now.size());
        std::move(now.begin() + static_cast<std::ptrdiff_t>(at), now.begin() + static_cast<std::ptrdiff_t>(first),
                  std::back_inserter(restored));
        const std::size_t pieceEnd = std::clamp(piece.End(), first, now.size());
        Piece reverse;
        reverse.First = restored.size();
        reverse.Count = piece.Old.size();
        std::move(now.begin() + static_cast<std::ptrdiff_t>(first), now.begin() + static_cast<std::ptrdiff_t>(pieceEnd),
                  std::back_inserter(reverse.Old));
        std::move(piece.Old.begin(), piece.Old.end(), std::back_inserter(restored));
        back.Pieces.push_back(std::move(reverse));
        at = pieceEnd;
    }
    std::move(now.begin() + static_cast<std::ptrdiff_t>(at), now.end(), std::back_inserter(restored));
    store.ExchangeLines(restored);
    const Undone done{step.Pieces.front().First, step.ModifiedBefore};
    back.Bytes = BytesOf(back);
    Used += back.Bytes;
    to.push_back(std::move(back));
    return done;
}

}  // namespace lists
