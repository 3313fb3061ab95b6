#include "ui/InputDecoder.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "ui/Cp437.h"
#include "ui/Keys.h"
#include "ui/TerminalKeys.h"

namespace ui {

namespace {

constexpr char Esc = '\x1B';
constexpr std::string_view PasteEnd = "\x1B[201~";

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

InputDecoder::InputDecoder(InputCharset charset) : Charset(charset) {}

void InputDecoder::AddKey(std::string_view sequence, KeyEvent key)
{
    if (sequence.size() >= 2 && sequence.front() == Esc)
        OwnKeys[std::string(sequence)] = key;
}

void InputDecoder::Feed(std::string_view bytes)
{
    Held.append(bytes);
    Decode(false);
}

std::optional<DecodedInput> InputDecoder::Next()
{
    if (Ready.empty())
        return std::nullopt;
    DecodedInput input = std::move(Ready.front());
    Ready.pop_front();
    return input;
}

int InputDecoder::PatienceMs() const
{
    if (InPaste)
        return PasteQuietMs;
    if (Held.empty())
        return -1;
    // An Escape and at most one more byte may be keys typed one by one.
    const bool escapes = Held.front() == Esc && (Held.size() <= 2 || (Held.size() == 3 && Held[1] == Esc));
    return escapes ? EscapeDelayMs : SequenceDelayMs;
}

void InputDecoder::TimedOut()
{
    Decode(true);
    if (InPaste)
        EndPaste();
}

void InputDecoder::Decode(bool final)
{
    std::size_t at = 0;
    while (at < Held.size()) {
        const std::string_view rest = std::string_view(Held).substr(at);
        if (PassingOver) {
            at += PassOverSequence(rest);  // takes a byte, or ends the passing over
            continue;
        }
        const std::size_t used = InPaste ? DecodePaste(rest, final) : DecodeFront(rest, final);
        if (used == 0)
            break;
        at += used;
    }
    // With final, every call above takes at least one byte.
    Held.erase(0, at);
    Decoded += at;
}

void InputDecoder::Emit(KeyEvent key)
{
    Ready.push_back({DecodedInput::Kind::Key, Event::KeyPress(key.KeyCode, key.Shift), {}});
}

void InputDecoder::Emit(const Token& token)
{
    switch (token.What) {
        case Token::Kind::Key: Emit(token.Key); break;
        case Token::Kind::Mouse: Ready.push_back({DecodedInput::Kind::Mouse, token.Mouse, {}}); break;
        case Token::Kind::PasteStart:
            InPaste = true;
            Paste.clear();
            break;
        default: break;
    }
}

InputDecoder::Character InputDecoder::ReadCharacter(std::string_view bytes, bool final) const
{
    const auto lead = static_cast<unsigned char>(bytes[0]);
    if (lead < 0x80)
        return {1, static_cast<char32_t>(lead)};
    if (!Charset.Utf8) {
        const char32_t value = Charset.HighBytes[lead - 0x80];
        return {1, value != 0 ? std::optional<char32_t>(value) : std::nullopt};
    }
    // UTF-8, strictly: a byte that cannot be part of a character is one
    // refused character, and a character cut short ends where it broke.
    std::size_t length = 0;
    char32_t value = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
    } else {
        return {1, std::nullopt};
    }
    for (std::size_t i = 1; i < length; ++i) {
        if (i >= bytes.size())
            return final ? Character{i, std::nullopt} : Character{0, std::nullopt};
        const auto next = static_cast<unsigned char>(bytes[i]);
        unsigned char low = 0x80, high = 0xBF;
        if (i == 1) {
            low = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
        }
        if (next < low || next > high)
            return {i, std::nullopt};
        value = (value << 6) | (next & 0x3F);
    }
    return {length, value};
}

std::size_t InputDecoder::DecodeFront(std::string_view bytes, bool final)
{
    if (bytes.front() == Esc)
        return DecodeEscape(bytes, final);
    const Character character = ReadCharacter(bytes, final);
    if (character.Length == 0)
        return 0;
    if (character.Value) {
        if (const std::optional<KeyEvent> key = CharacterKey(*character.Value))
            Emit(*key);
    }
    return character.Length;
}

// An Escape: the Escape key, Alt with the key after it, or a sequence.
std::size_t InputDecoder::DecodeEscape(std::string_view bytes, bool final)
{
    if (bytes.size() == 1) {
        if (!final)
            return 0;
        Emit(KeyEvent{kbEsc, 0});
        return 1;
    }
    const char next = bytes[1];
    if (next == '[' || next == 'O') {
        const Token token = next == '[' ? ParseCsi(bytes, final) : ParseSs3(bytes, final);
        if (token.What == Token::Kind::NeedMore)
            return 0;
        if (token.What != Token::Kind::NotSequence) {
            Emit(token);
            return token.Length;
        }
    }
    if (next == Esc)
        return DecodeEscapeEscape(bytes, final);
    if (next == '\t') {
        Emit(KeyEvent{kbAltTab, shift::Alt});
        return 2;
    }
    if (next == '\0') {
        Emit(KeyEvent{kbNoKey, shift::Ctrl | shift::Alt});
        return 2;
    }
    if (static_cast<unsigned char>(next) < 0x80) {
        if (const std::uint16_t alt = AltKeyFor(next); alt != 0) {
            Emit(KeyEvent{alt, shift::Alt});
            return 2;
        }
    }
    // Alt with a key that has no Alt code: the Escape, then the key.
    Emit(KeyEvent{kbEsc, 0});
    return 1;
}

// Two Escapes: the second may begin a sequence that the first makes Alt.
std::size_t InputDecoder::DecodeEscapeEscape(std::string_view bytes, bool final)
{
    if (bytes.size() == 2 && !final)
        return 0;
    const std::string_view inner = bytes.substr(1);
    if (inner.size() >= 2 && (inner[1] == '[' || inner[1] == 'O')) {
        const Token token = inner[1] == '[' ? ParseCsi(inner, final) : ParseSs3(inner, final);
        if (token.What == Token::Kind::NeedMore)
            return 0;
        if (token.What != Token::Kind::NotSequence) {
            const std::optional<KeyEvent> alt =
                token.What == Token::Kind::Key ? WithAlt(token.Key) : std::optional<KeyEvent>();
            if (alt) {
                Emit(*alt);
            } else {
                Emit(KeyEvent{kbEsc, 0});
                Emit(token);
            }
            return 1 + token.Length;
        }
    }
    Emit(KeyEvent{kbEsc, 0});
    return 1;
}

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

std::size_t InputDecoder::DecodePaste(std::string_view bytes, bool final)
{
    if (bytes.front() == Esc) {
        if (bytes.starts_with(PasteEnd)) {
            EndPaste();
            return PasteEnd.size();
        }
        if (!final && PasteEnd.starts_with(bytes))
            return 0;
        return 1;  // an Escape in pasted text stands for nothing
    }
    const Character character = ReadCharacter(bytes, final);
    if (character.Length == 0)
        return 0;
    if (Paste.size() < MaxPasteBytes && character.Value) {
        const char32_t c = *character.Value;
        if (c == '\r' || c == '\n' || c == '\t') {
            Paste.push_back(static_cast<char>(c));
        } else if (c >= 0x20 && c != 0x7F) {
            if (const std::optional<std::uint8_t> byte = UnicodeToCp437(c); byte && *byte >= 0x20)
                Paste.push_back(static_cast<char>(*byte));
        }
    }
    return character.Length;
}

void InputDecoder::EndPaste()
{
    InPaste = false;
    Ready.push_back({DecodedInput::Kind::Paste, {}, std::move(Paste)});
    Paste.clear();
}

}  // namespace ui
