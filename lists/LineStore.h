#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lists {

// The kind of a list line; the values are those the list operations store.
enum class LineKind : std::uint8_t {
    FileEntry = 0,     // the first line of a file's entry, beginning with the file name
    Continuation = 1,  // a further description line of the entry above it
    Comment = 2,       // any other line
};

// The lines of one open list: text (a row in the store's row form), mark and
// kind per position. The list view owns it for the lifetime of its window.
// Positions at or beyond Count() hold no text, no mark and the kind Comment.
// Memory follows the lines held; MaxLines only bounds what one list may
// grow to, so that a damaged file cannot take all memory.
class LineStore {
public:
    static constexpr std::size_t MaxLines = 200000;

    // One line as the store holds it.
    struct Line {
        std::string Text;
        bool Marked = false;
        LineKind Kind = LineKind::Comment;
        bool operator==(const Line&) const = default;
    };

    // Told before each change of the lines in use (not of the free
    // positions): the lines `going` from `first` on are about to become
    // `newCount` lines. A writer that would leave a line as it is tells
    // nothing. The list window's undo history listens here, so that no
    // command has to say what it changed.
    class ChangeObserver {
    public:
        virtual void BeforeChange(std::size_t first, std::span<const Line> going, std::size_t newCount) = 0;

    protected:
        ~ChangeObserver() = default;
    };
    // Only one observer at a time; nullptr ends it.
    void Observe(ChangeObserver* observer) { Observer = observer; }

    // Exchanges all the lines with `lines`, telling no observer: for the
    // undo history, which puts back what it recorded in one pass.
    void ExchangeLines(std::vector<Line>& lines);

    std::size_t Count() const { return Lines.size(); }
    bool IsFull() const { return Lines.size() >= MaxLines; }
    // Whether `lines` more lines fit.
    bool HasRoomFor(std::size_t lines) const { return lines <= MaxLines - Lines.size(); }

    // Positions at or beyond Count() read as an empty unmarked Comment.
    const std::string& Text(std::size_t index) const;
    bool IsMarked(std::size_t index) const;
    LineKind Kind(std::size_t index) const;

    // Writers for positions 0..Count()-1; other positions are left alone so
    // that the invariant of the free positions holds.
    void SetText(std::size_t index, std::string text);
    // The text of a line in use, changed in place where a new string would
    // cost an allocation (the reader writes each file's date and size into
    // the row it made); nullptr at or beyond Count().
    std::string* MutableText(std::size_t index);
    void SetKind(std::size_t index, LineKind kind);
    void SetMark(std::size_t index, bool marked);

    // Moves the lines from index on one position down and stores an unmarked
    // line at index. Refused (false, nothing changed) when the store is full
    // or index lies beyond Count().
    bool InsertLineAt(std::size_t index, std::string_view text, LineKind kind);
    bool AppendLine(std::string_view text, LineKind kind) { return InsertLineAt(Lines.size(), text, kind); }

    // Inserts the lines before index in one move of the later lines, all or
    // nothing: refused (false, nothing changed) when they do not fit or
    // index lies beyond Count().
    struct NewLine {
        std::string Text;
        LineKind Kind = LineKind::Comment;
    };
    bool InsertLinesAt(std::size_t index, std::vector<NewLine> lines);

    // Where lines added at the end of the list go: before its closing empty
    // line (an empty Comment last, as the reader ends every list that has
    // room for one), which so stays last and is never saved in the middle;
    // Count() when the list has none.
    std::size_t AppendPosition() const;

    // Takes every marked line out in one pass and returns how many went.
    // When all of them go, one unmarked empty Comment line stays.
    std::size_t RemoveMarkedLines();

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
    bool IsInUse(std::size_t index) const { return index < Lines.size(); }
    void NotifyCountChanged();
    // Tells the observer that the `count` lines from `index` on (where
    // they lie now) become `newCount` lines at `first`.
    void Tell(std::size_t first, std::size_t index, std::size_t count, std::size_t newCount)
    {
        if (Observer != nullptr)
            Observer->BeforeChange(first, std::span<const Line>(Lines).subspan(index, count), newCount);
    }
    void Tell(std::size_t first, std::size_t count, std::size_t newCount) { Tell(first, first, count, newCount); }

    std::vector<Line> Lines;
    ChangeObserver* Observer = nullptr;
};

}  // namespace lists
