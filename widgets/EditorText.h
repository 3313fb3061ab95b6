#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace widgets {

// The text of the description editor in a gap buffer of fixed capacity. The
// gap stands at the cursor, so typing and deleting at the cursor move no
// text; the bytes at the back of the gap hold what the current edit group
// deleted, for undo. It counts lines as it goes. The editor buffer owns it;
// EditorLines walks it by lines, columns and words.
class EditorText {
public:
    static constexpr int MaxBufferLength = 65520;

    explicit EditorText(int bufferSize);

    bool Valid() const { return IsValid; }
    int BufferSize() const { return Capacity; }
    int Length() const { return TextLength; }
    int GapLength() const { return Capacity - TextLength; }
    int Gap() const { return GapStart; }
    int GapLine() const { return LinesBeforeGap; }
    int LineCount() const { return Lines; }
    bool Fits(int size) const { return size <= Capacity; }

    // Replaces the whole text (cut to the capacity); the gap goes to the start.
    void Load(std::span<const std::uint8_t> text);
    std::string Text() const;

    // Positions run from 0 to Length(); walking them is EditorLines' work.
    std::uint8_t CharAt(int p) const;
    // The line breaks among the `length` characters from p on, which lie on one side of the gap.
    int CountLines(int p, int length) const;

    void MoveGapTo(int p);
    // Drops `before` characters in front of the gap and `after` behind it,
    // then writes `length` bytes from source at the gap. The first `keep` of
    // the characters dropped before the gap are saved at the gap's back, in
    // front of the `kept` bytes already saved there. Source may point into
    // the gap's back (undo), so the copy copes with the overlap.
    void Replace(int before, int after, const std::uint8_t* source, int length, int keep = 0, int kept = 0);
    // The last `count` bytes of the gap: the text the edit group deleted.
    const std::uint8_t* GapBack(int count) const;

private:
    int Offset(int p) const { return p < GapStart ? p : p + GapLength(); }

    std::vector<std::uint8_t> Bytes;
    bool IsValid = false;
    int Capacity = 0;
    int TextLength = 0;
    int GapStart = 0;
    int LinesBeforeGap = 0;
    int Lines = 1;
};

}  // namespace widgets
