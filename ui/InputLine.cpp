#include "ui/InputLine.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "ui/Commands.h"
#include "ui/Keys.h"
#include "ui/MessageBox.h"
#include "ui/Palette.h"

namespace ui {

namespace {

constexpr std::uint8_t LeftArrow = 0x11;
constexpr std::uint8_t RightArrow = 0x10;

bool IsPadKey(std::uint16_t keyCode)
{
    return keyCode == kbLeft || keyCode == kbRight || keyCode == kbHome || keyCode == kbEnd;
}

// A pasted text as one line: line ends at its end go, the others and TABs
// become blanks.
std::string OneLine(std::string_view text)
{
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n'))
        text.remove_suffix(1);
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;  // CR LF is one line end
        line.push_back(c == '\r' || c == '\n' || c == '\t' ? ' ' : c);
    }
    return line;
}

std::string Characters(std::size_t count)
{
    return std::to_string(count) + (count == 1 ? " character" : " characters");
}

// The note on a paste that did not go in whole: how much went in and why
// the rest did not.
std::string PasteNote(std::size_t pasted, std::size_t placed, std::size_t refused, const std::string& taken, int maxLen)
{
    std::string note = placed == 0 ? "None" : std::to_string(placed);
    note += " of the " + std::to_string(pasted) + (pasted == 1 ? " pasted character" : " pasted characters") +
            " went in: the field ";
    if (refused > 0)
        note += "takes " + (taken.empty() ? std::string("no control characters") : taken);
    if (placed + refused < pasted)
        note += (refused > 0 ? " and holds " : "holds ") + Characters(static_cast<std::size_t>(maxLen));
    return note + ".";
}

}  // namespace

InputLine::InputLine(const Rect& bounds, int maxLen) : View(bounds), MaxLen(std::clamp(maxLen, 0, LongestText))
{
    SetStateBits(state::CursorVis, true);
    SetOptions(Options() | option::Selectable | option::FirstClick);
    SetCursor(1, 0);
    SetHelpContext(hcInputLine);
}

std::string_view InputLine::GetPalette() const
{
    return palette::InputLine;
}

bool InputLine::CanScroll(int delta) const
{
    if (delta < 0)
        return FirstPos > 0;
    if (delta > 0)
        return Length() - FirstPos + 2 > Size().X;
    return false;
}

// Column 0 and the last column hold the scroll arrows; the text shows
// between them.
void InputLine::Draw()
{
    const std::uint8_t color = GetColor(GetState(state::Focused) ? 2 : 1);
    std::vector<Cell> row(static_cast<std::size_t>(std::max(0, Size().X)), Cell{' ', color});
    const int shown = std::max(0, Size().X - 2);
    for (int i = 0; i < shown && FirstPos + i < Length(); ++i)
        row[static_cast<std::size_t>(i + 1)].Char =
            static_cast<std::uint8_t>(Data[static_cast<std::size_t>(FirstPos + i)]);
    if (CanScroll(1) && Size().X > 0)
        row.back() = Cell{RightArrow, GetColor(4)};
    if (GetState(state::Selected)) {
        if (CanScroll(-1))
            row.front() = Cell{LeftArrow, GetColor(4)};
        const int left = std::max(0, SelStart - FirstPos);
        const int right = std::min(shown, SelEnd - FirstPos);
        for (int i = left; i < right; ++i)
            row[static_cast<std::size_t>(i + 1)].Attr = GetColor(3);
    }
    WriteCells(0, 0, row);
}

void InputLine::Refresh()
{
    CurPos = std::clamp(CurPos, 0, Length());
    if (FirstPos > CurPos)
        FirstPos = CurPos;
    FirstPos = std::max(FirstPos, CurPos - Size().X + 2);
    FirstPos = std::max(0, FirstPos);
    SetCursor(CurPos - FirstPos + 1, 0);
    DrawView();
}

void InputLine::SelectAll(bool enable)
{
    SelStart = 0;
    SelEnd = enable ? Length() : 0;
    CurPos = SelEnd;
    FirstPos = std::max(0, CurPos - Size().X + 2);
    Refresh();
}

void InputLine::SetText(std::string_view text)
{
    Data.assign(text.substr(0, static_cast<std::size_t>(MaxLen)));
    SelStart = SelEnd = 0;
    CurPos = Length();
    Refresh();
}

void InputLine::SetState(std::uint16_t flag, bool enable)
{
    View::SetState(flag, enable);
    // Gaining either state selects the whole text, losing it drops the selection and sends the
    // cursor to 0. Other flags, such as the CursorIns that EditKey toggles, must not get here, or
    // they would move the cursor.
    if ((flag & state::Selected) || ((flag & state::Active) && GetState(state::Selected)))
        SelectAll(enable);
}

bool InputLine::Valid(std::uint16_t)
{
    return true;
}

std::string InputLine::Value() const
{
    return Data.substr(0, static_cast<std::size_t>(std::max(MaxLen, 0)));
}

void InputLine::SetValue(std::string_view text)
{
    Data.assign(text.substr(0, static_cast<std::size_t>(std::max(MaxLen, 0))));
    SelectAll(true);
}

int InputLine::MouseDelta(const Event& event) const
{
    const Point local = MakeLocal(event.Mouse.Where);
    if (local.X <= 0)
        return -1;
    if (local.X >= Size().X - 1)
        return 1;
    return 0;
}

int InputLine::MousePos(const Event& event) const
{
    const Point local = MakeLocal(event.Mouse.Where);
    // Text starts in column 1, so column 4 with FirstPos 5 means index 8. The result may equal
    // Length(), the place after the last byte.
    return std::clamp(std::max(local.X, 1) + FirstPos - 1, 0, Length());
}

void InputLine::AdjustSelection(int anchor)
{
    SelStart = std::min(anchor, CurPos);
    SelEnd = std::max(anchor, CurPos);
}

void InputLine::HandleEvent(Event& event)
{
    View::HandleEvent(event);
    if (!GetState(state::Selected))
        return;
    if (event.What == EventKind::MouseDown) {
        HandleMouse(event);
        ClearEvent(event);
    } else if (event.What == EventKind::KeyDown) {
        if (HandleKey(event.Key))
            ClearEvent(event);
    } else if (event.What == EventKind::Command && event.Command == cmPasteText) {
        Paste(event.Text);
        ClearEvent(event);
    }
}

void InputLine::Paste(std::string_view text)
{
    const std::string line = OneLine(text);
    if (line.empty())
        return;
    DeleteSelection();
    std::size_t placed = 0;
    std::size_t refused = 0;
    for (const char c : line) {
        std::uint8_t ch = static_cast<std::uint8_t>(c);
        if (!TakesTyped(ch)) {
            ++refused;
        } else if (HasRoomForChar()) {
            InsertChar(ch);
            ++placed;
        }
    }
    SelStart = SelEnd = 0;
    Refresh();
    if (Program* program = GetProgram(); program != nullptr && placed < line.size())
        ShowWarning(*program, PasteNote(line.size(), placed, refused, TakenCharacters(), MaxLen));
}

bool InputLine::HasRoomForChar() const
{
    return Length() < MaxLen || (Overwrite() && CurPos < Length());
}

void InputLine::HandleMouse(Event& event)
{
    // A delta of 0 can't scroll, so a press on the text goes on to the selecting below, as does
    // one on an arrow column with nothing hidden on that side.
    if (int delta = MouseDelta(event); CanScroll(delta)) {
        do {
            if (CanScroll(delta)) {
                FirstPos += delta;
                DrawView();
            }
        } while (MouseEvent(event, EventKind::MouseAuto));
        return;
    }
    if (event.Mouse.Double) {
        SelectAll(true);
        return;
    }
    // An index into the text, not a column, so it stays on its byte while the loop scrolls.
    const int anchor = MousePos(event);
    do {
        // Only the repeats of a held button scroll; plain moves at the edge just place the cursor.
        if (event.What == EventKind::MouseAuto) {
            const int delta = MouseDelta(event);
            if (CanScroll(delta))
                FirstPos += delta;
        }
        CurPos = MousePos(event);
        AdjustSelection(anchor);
        Refresh();
    } while (MouseEvent(event, EventKind::MouseMove | EventKind::MouseAuto));
}

bool InputLine::HandleKey(const KeyEvent& key)
{
    std::uint16_t keyCode = key.KeyCode;
    std::uint8_t charCode = key.CharCode();
    if (keyCode == kbCtrlH)
        keyCode = kbBack;
    // Shift with a cursor key stretches the selection from its far end.
    const bool extend = IsPadKey(keyCode) && (key.Shift & shift::AnyShift) != 0;
    // The fixed end must be found before EditKey moves the cursor. With 2 to 5 selected and the
    // cursor at 5 the anchor is 2, and Shift-Left then leaves 2 to 4.
    int anchor = 0;
    if (extend) {
        charCode = 0;
        if (SelStart == SelEnd)
            anchor = CurPos;
        else
            anchor = CurPos == SelEnd ? SelStart : SelEnd;
    }
    // A refused key leaves the selection as it was, and HandleEvent doesn't clear the event.
    if (!EditKey(keyCode, charCode))
        return false;
    if (extend)
        AdjustSelection(anchor);
    else
        SelStart = SelEnd = 0;
    Refresh();
    return true;
}

bool InputLine::EditKey(std::uint16_t keyCode, std::uint8_t charCode)
{
    switch (keyCode) {
        case kbLeft: CurPos = std::max(0, CurPos - 1); return true;
        case kbRight: CurPos = std::min(Length(), CurPos + 1); return true;
        case kbHome: CurPos = 0; return true;
        case kbEnd: CurPos = Length(); return true;
        case kbBack:
            // With no selection, the byte before the cursor is made the selection, so that one
            // routine does all the deleting. At position 0 nothing is marked and the key is used
            // up without effect.
            if (SelStart == SelEnd && CurPos > 0) {
                SelStart = CurPos - 1;
                SelEnd = CurPos;
            }
            DeleteSelection();
            return true;
        case kbDel:
            if (SelStart == SelEnd && CurPos < Length()) {
                SelStart = CurPos;
                SelEnd = CurPos + 1;
            }
            DeleteSelection();
            return true;
        case kbIns: SetState(state::CursorIns, !Overwrite()); return true;
        default: break;
    }
    // Turns away control characters and keys without a character, such as Tab, Enter, Esc and the
    // function keys.
    if (charCode < ' ')
        return false;
    InsertChar(charCode);
    return true;
}

void InputLine::DeleteSelection()
{
    if (SelStart >= SelEnd)
        return;
    Data.erase(static_cast<std::size_t>(SelStart), static_cast<std::size_t>(SelEnd - SelStart));
    CurPos = SelStart;
    SelStart = SelEnd = 0;
    // Scroll back so that text fills the field again after a deletion.
    FirstPos = std::min(FirstPos, std::max(0, Length() - Size().X + 2));
}

void InputLine::InsertChar(std::uint8_t ch)
{
    DeleteSelection();
    // Comes before the length check, so that a full field can still be overwritten.
    if (Overwrite() && CurPos < Length())
        Data.erase(static_cast<std::size_t>(CurPos), 1);
    if (Length() >= MaxLen)
        return;
    Data.insert(Data.begin() + CurPos, static_cast<char>(ch));
    ++CurPos;
}

}  // namespace ui
