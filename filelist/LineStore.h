#pragma once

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
    static constexpr int MaxLines = 2000;

    LineStore();

    int Count() const { return count_; }
    bool IsFull() const { return count_ >= MaxLines; }

    // Positions outside 0..MaxLines-1 read as an empty unmarked Comment.
    const std::string& Text(int index) const;
    bool IsMarked(int index) const;
    LineKind Kind(int index) const;

    // Writers for positions 0..Count()-1; other positions are left alone so
    // that the invariant of the free positions holds.
    void SetText(int index, std::string text);
    void SetKind(int index, LineKind kind);
    void SetMark(int index, bool marked);

    // Moves the lines from index on one position down and stores an unmarked
    // line at index. Refused (false, nothing changed) when the store is full
    // or index lies outside 0..Count().
    bool InsertLineAt(int index, std::string_view text, LineKind kind);
    bool AppendLine(std::string_view text, LineKind kind) { return InsertLineAt(count_, text, kind); }

    // Takes the line at index out and returns its text. The only line of a
    // one-line list is never removed: it just loses its text and keeps its
    // mark and kind, so that a list always has a line for the cursor.
    std::string RemoveLineAt(int index);

    // Empties the store (Count() becomes 0); only the reader starts this way.
    void Clear();

    // The nearest line at or above index that is not a Continuation (0 when
    // there is none); the line itself when it is not a Continuation.
    int OwningLine(int index) const;
    // One past the last Continuation directly below the line `first`.
    int EntryBlockEnd(int first) const;

    // Called with the new Count() after every change of it; the view sets
    // its vertical scroll range from it.
    void SetCountChanged(std::function<void(int)> onCountChanged);

private:
    struct Line {
        std::string Text;
        bool Marked = false;
        LineKind Kind = LineKind::Comment;
    };

    bool IsInUse(int index) const { return index >= 0 && index < count_; }
    void NotifyCountChanged();

    std::vector<Line> lines_;
    int count_ = 0;
    std::function<void(int)> onCountChanged_;
};

}  // namespace filelist
