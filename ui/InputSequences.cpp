#include "ui/InputDecoder.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "ui/Keys.h"
#include "ui/TerminalKeys.h"

namespace ui {

// The input decoder's escape sequences: CSI and SS3 sequences, the mouse
// reports, and the passing over of a sequence too long to read.

namespace {

bool IsParameterByte(char c)
{
    return c >= 0x30 && c <= 0x3F;
}

// "$" ends rxvt's Shift forms ("ESC [ 3 $"); in what a terminal sends as a
// key it is never an intermediate byte.
bool IsIntermediateByte(char c)
{
    return c >= 0x20 && c <= 0x2F && c != '$';
}

bool IsFinalByte(char c)
{
    return (c >= 0x40 && c <= 0x7E) || c == '$';
}

// The numbers of a parameter text ("1;5", "27;5;105", "105:73;6"): each
// empty one is -1; of a number with parts (":"), the first part counts.
std::vector<int> Numbers(std::string_view text)
{
    std::vector<int> numbers;
    int value = -1;
    bool inPart = false;  // past a ':' of the current number
    for (const char c : text) {
        if (c == ';') {
            numbers.push_back(value);
            value = -1;
            inPart = false;
        } else if (c == ':') {
            inPart = true;
        } else if (c >= '0' && c <= '9' && !inPart) {
            value = std::min(0x10FFFF + 1, std::max(value, 0) * 10 + (c - '0'));
        }
    }
    numbers.push_back(value);
    return numbers;
}

int NumberAt(const std::vector<int>& numbers, std::size_t index, int otherwise)
{
    return index < numbers.size() && numbers[index] >= 0 ? numbers[index] : otherwise;
}

// The modifiers of an xterm parameter (1 + the bits; absent is none).
int ModsOf(int parameter)
{
    return std::max(parameter, 1) - 1;
}

}  // namespace

std::optional<KeyEvent> InputDecoder::OwnKey(std::string_view token) const
{
    if (OwnKeys.empty())
        return std::nullopt;
    const auto found = OwnKeys.find(std::string(token));
    if (found == OwnKeys.end())
        return std::nullopt;
    return found->second;
}

// ESC [ ...: a Control Sequence Introducer with its parameters, or the X10
// mouse report, or the Linux console's "ESC [ [ A" function keys.
InputDecoder::Token InputDecoder::ParseCsi(std::string_view bytes, bool final)
{
    using Kind = Token::Kind;
    if (bytes.size() == 2)
        return {final ? Kind::NotSequence : Kind::NeedMore};
    if (bytes[2] == '[') {
        if (bytes.size() == 3)
            return {final ? Kind::Refused : Kind::NeedMore, 3};
        if (bytes[3] >= 'A' && bytes[3] <= 'E')
            return {Kind::Key, 4, OwnKey(bytes.substr(0, 4)).value_or(FunctionKey(bytes[3] - 'A' + 1, 0))};
        return {Kind::Refused, IsFinalByte(bytes[3]) ? 4u : 3u};
    }
    if (bytes[2] == 'M') {
        // X10: three bytes follow, each 32 more than its value.
        if (bytes.size() < 6)
            return {final ? Kind::Refused : Kind::NeedMore, bytes.size()};
        const auto value = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]) - 32; };
        return MouseReport(value(3), value(4), value(5), false, false, 6);
    }
    std::size_t end = 2;
    while (end < bytes.size() && IsParameterByte(bytes[end]))
        ++end;
    while (end < bytes.size() && IsIntermediateByte(bytes[end]))
        ++end;
    if (end >= MaxSequenceBytes) {
        PassingOver = true;
        return {Kind::Refused, end};
    }
    if (end == bytes.size()) {
        if (!final)
            return {Kind::NeedMore};
        return {end == 2 ? Kind::NotSequence : Kind::Refused, end};
    }
    if (!IsFinalByte(bytes[end]))
        return {end == 2 ? Kind::NotSequence : Kind::Refused, end};
    const std::string_view token = bytes.substr(0, end + 1);
    if (const std::optional<KeyEvent> own = OwnKey(token))
        return {Kind::Key, token.size(), *own};
    return CsiMeaning(token);
}

InputDecoder::Token InputDecoder::CsiMeaning(std::string_view token)
{
    using Kind = Token::Kind;
    const char final = token.back();
    std::string_view parameters = token.substr(2, token.size() - 3);
    const char prefix = !parameters.empty() && parameters.front() >= '<' ? parameters.front() : 0;
    if (prefix != 0)
        parameters.remove_prefix(1);
    const std::vector<int> numbers = Numbers(parameters);
    const auto key = [&](std::optional<KeyEvent> found) {
        return found ? Token{Kind::Key, token.size(), *found} : Token{Kind::Refused, token.size()};
    };
    if (prefix == '<' && (final == 'M' || final == 'm'))
        return MouseReport(NumberAt(numbers, 0, 0), NumberAt(numbers, 1, 1), NumberAt(numbers, 2, 1), final == 'm',
                           true, token.size());
    if (prefix != 0)
        return {Kind::Refused, token.size()};  // a report the program did not ask for
    const int first = NumberAt(numbers, 0, -1);
    const int mods = ModsOf(NumberAt(numbers, 1, 1));
    switch (final) {
        case '~':
            if (first == 200)
                return {Kind::PasteStart, token.size()};
            if (first == 27 && NumberAt(numbers, 2, -1) >= 0)  // xterm's modifyOtherKeys: 27 ; modifiers ; character
                return key(CodepointKey(static_cast<std::uint32_t>(NumberAt(numbers, 2, 0)), mods));
            return key(TildeKey(first, mods));
        case 'u':
            if (first < 0)
                return {Kind::Refused, token.size()};
            return key(CodepointKey(static_cast<std::uint32_t>(first), mods));
        case 'A':
        case 'B':
        case 'C':
        case 'D':
        case 'H':
        case 'F': return key(CursorKey(final, mods));
        case 'P':
        case 'Q':
        case 'R':
        case 'S': return key(FunctionKey(final - 'P' + 1, mods));
        case 'Z': return key(KeyEvent{kbShiftTab, shift::LeftShift});
        case 'a':
        case 'b':
        case 'c':
        case 'd': return key(CursorKey(static_cast<char>(final - 'a' + 'A'), XtermShift));  // rxvt
        case '^': return key(TildeKey(first, XtermCtrl));
        case '$': return key(TildeKey(first, XtermShift));
        case '@': return key(TildeKey(first, XtermCtrl | XtermShift));
        default: return {Kind::Refused, token.size()};
    }
}

// ESC O ...: the cursor and keypad keys in application mode, F1 to F4.
InputDecoder::Token InputDecoder::ParseSs3(std::string_view bytes, bool final) const
{
    using Kind = Token::Kind;
    if (bytes.size() == 2)
        return {final ? Kind::NotSequence : Kind::NeedMore};
    std::size_t end = 2;
    while (end < bytes.size() && end < 8 && ((bytes[end] >= '0' && bytes[end] <= '9') || bytes[end] == ';'))
        ++end;
    if (end == bytes.size())
        return final ? Token{end == 2 ? Kind::NotSequence : Kind::Refused, end} : Token{Kind::NeedMore};
    const char last = bytes[end];
    if (!IsFinalByte(last) || last == '$')
        return {end == 2 ? Kind::NotSequence : Kind::Refused, end};
    const std::string_view token = bytes.substr(0, end + 1);
    if (const std::optional<KeyEvent> own = OwnKey(token))
        return {Kind::Key, token.size(), *own};
    const std::vector<int> numbers = Numbers(bytes.substr(2, end - 2));
    const int mods = ModsOf(numbers.back());
    std::optional<KeyEvent> key;
    if (std::string_view("ABCDHF").find(last) != std::string_view::npos)
        key = CursorKey(last, mods);
    else if (last >= 'P' && last <= 'S')
        key = FunctionKey(last - 'P' + 1, mods);
    else if (last >= 'a' && last <= 'd')  // rxvt's Ctrl arrows
        key = CursorKey(static_cast<char>(last - 'a' + 'A'), XtermCtrl);
    else if (last == 'M')
        key = KeyEvent{kbEnter, 0};
    else if (last == 'm')
        key = KeyEvent{kbGrayMinus, 0};
    else if (last == 'k')
        key = KeyEvent{kbGrayPlus, 0};
    else if (last == 'X')
        key = CharacterKey('=');
    else if (last >= 'j' && last <= 'y')  // the keypad's * + , - . / and digits
        key = CharacterKey(static_cast<char32_t>("*+,-./0123456789"[last - 'j']));
    if (!key)
        return {Kind::Refused, token.size()};
    return {Kind::Key, token.size(), *key};
}

// A mouse report: the button code as xterm gives it (low bits the button,
// 4 Shift, 8 Alt, 16 Ctrl, 32 a move, 64 the wheel) and the 1-based cell.
// X10 reports a release without saying which button.
InputDecoder::Token InputDecoder::MouseReport(int code, int x, int y, bool released, bool sgr, std::size_t length)
{
    using Kind = Token::Kind;
    std::uint8_t mods = 0;
    if (code & 4)
        mods |= shift::LeftShift;
    if (code & 8)
        mods |= shift::Alt;
    if (code & 16)
        mods |= shift::Ctrl;
    const Point where{std::clamp(x, 1, 0x7FFF) - 1, std::clamp(y, 1, 0x7FFF) - 1};
    const auto make = [&](EventKind kind, std::uint8_t buttons) {
        Event event = Event::MouseAt(kind, where, buttons);
        event.Mouse.Shift = mods;
        return Token{Kind::Mouse, length, {}, event};
    };
    const int low = code & 3;
    if (code & 64) {
        if (low > 1)
            return {Kind::Refused, length};  // sideways
        return make(EventKind::MouseWheel, low == 0 ? button::WheelUp : button::WheelDown);
    }
    if (code & 32)
        return make(EventKind::MouseMove, ButtonsHeld);
    if (!sgr && low == 3) {
        if (ButtonsHeld == 0)
            return {Kind::Refused, length};
        ButtonsHeld = 0;
        return make(EventKind::MouseUp, 0);
    }
    const std::uint8_t bit = low == 0 ? button::Left : low == 2 ? button::Right : 0;
    if (bit == 0 || (code & 128) != 0)
        return {Kind::Refused, length};  // the middle and the extra buttons
    if (released) {
        ButtonsHeld = static_cast<std::uint8_t>(ButtonsHeld & ~bit);
        return make(EventKind::MouseUp, ButtonsHeld);
    }
    ButtonsHeld |= bit;
    return make(EventKind::MouseDown, ButtonsHeld);
}

// Inside a sequence too long to read: its parameter and intermediate bytes
// go, and its final byte with them.
std::size_t InputDecoder::PassOverSequence(std::string_view bytes)
{
    std::size_t end = 0;
    while (end < bytes.size() && (IsParameterByte(bytes[end]) || IsIntermediateByte(bytes[end])))
        ++end;
    if (end == bytes.size())
        return end;
    PassingOver = false;
    return IsFinalByte(bytes[end]) ? end + 1 : end;
}

}  // namespace ui
