#include "ui/InputDecoder.h"

#include <string_view>

#include "platform/Cp437.h"
#include "ui/Keys.h"
#include "ui/TerminalKeys.h"

namespace ui {

namespace {

constexpr char Esc = '\x1B';
constexpr std::string_view PasteEnd = "\x1B[201~";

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
            if (const std::optional<std::uint8_t> byte = platform::UnicodeToCp437(c); byte && *byte >= 0x20)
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
