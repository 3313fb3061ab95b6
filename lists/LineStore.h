#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace filelist {

// The kind of a list line; the values are those the list operations store.
enum class LineKind : std::uint8_t {
    FileEntry = 0,      // the first line of a file's entry, beginning with the file name
    Continuation = 1,   // a further description line of the entry above it
    Comment = 2,        // any other line
};

// The lines of one open list: text (a row in the store's row form), mark and
// kind per position. The list view owns it for the lifetime of its window.
// Positions at or beyond Count() hold no text, no mark and the kind Comment.
class LineStore {
public:
    static constexpr std::size_t MaxLines = 2000;

    LineStore();

    std::size_t Count() const { return count_; }
    bool IsFull() const { return count_ >= MaxLines; }

    // Positions at or beyond MaxLines read as an empty unmarked Comment.
    const std::string& Text(std::size_t index) const;
    bool IsMarked(std::size_t index) const;
    LineKind Kind(std::size_t index) const;

    // Writers for positions 0..Count()-1; other positions are left alone so
    // that the invariant of the free positions holds.
    void SetText(std::size_t index, std::string text);
    void SetKind(std::size_t index, LineKind kind);
    void SetMark(std::size_t index, bool marked);

    // Moves the lines from index on one position down and stores an unmarked
    // line at index. Refused (false, nothing changed) when the store is full
    // or index lies beyond Count().
    bool InsertLineAt(std::size_t index, std::string_view text, LineKind kind);
    bool AppendLine(std::string_view text, LineKind kind) { return InsertLineAt(count_, text, kind); }

    // Takes the line at index out and returns its text. The only line of a
    // one-line list is never removed: it just loses its text and keeps its
    // mark and kind, so that a list always has a line for the cursor.
    std::string RemoveLineAt(std::size_t index);

    // Empties the store (Count() becomes 0); only the reader starts this way.
    void Clear();

    // The nearest line at or above index that is not a Continuation (0 when
    // there is none); the line itself when it is not a Continuation.
    std::size_t OwningLine(std::size_t index) const;
    // One past the last Continuation directly below the line `first`.
    std::size_t EntryBlockEnd(std::size_t first) const;

    // Called with the new Count() after every change of it; the view sets
    // its vertical scroll range from it.
    std::function<void(int)> OnCountChanged;

private:
    struct Line {
        std::string Text;
        bool Marked = false;
        LineKind Kind = LineKind::Comment;
    };

    bool IsInUse(std::size_t index) const { return index < count_; }
    void NotifyCountChanged();

    std::vector<Line> lines_;
    std::size_t count_ = 0;
};

}  // namespace filelist
