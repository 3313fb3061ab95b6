#pragma once

#include <array>
#include <cstdint>

namespace widgets {

// How PlaceCursor treats the selection: Extend keeps its anchor, Lines widens
// it to whole lines (a double click).
namespace selectmode {
constexpr std::uint8_t Extend = 0x01;
constexpr std::uint8_t Lines = 0x02;
}  // namespace selectmode

// The selection, the ten place marks and the end of the paragraph being
// reformatted: positions in the text that follow its edits. The cursor
// always stands at one end of the selection. The editor buffer owns it.
class EditorSelection {
public:
    int Start() const { return SelStart; }
    int End() const { return SelEnd; }
    bool Any() const { return SelStart != SelEnd; }
    void Set(int start, int end);
    // Ctrl+K B: the next cursor moves extend the selection as if Shift were held.
    bool Selecting = false;
    std::uint8_t ModeFor(std::uint8_t shiftState) const;

    // Marks are numbered by their digit; a mark at 0 is unset.
    int Mark(int digit) const { return Marks[Slot(digit)]; }
    void SetMark(int digit, int p) { Marks[Slot(digit)] = p; }
    int ParagraphEnd = 0;

    // Keeps the marks in step with an insertion of `inserted` characters at
    // `at`, or a deletion of start .. end (`deleted` characters); a mark
    // inside deleted text is cleared.
    void ShiftMarks(int inserted, int deleted, int start, int end, int at);

private:
    static std::size_t Slot(int digit) { return static_cast<std::size_t>(digit == 0 ? 9 : digit - 1); }

    int SelStart = 0;
    int SelEnd = 0;
    std::array<int, 10> Marks{};
};

}  // namespace widgets
