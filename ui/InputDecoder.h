#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "ui/Event.h"

namespace ui {

// What some bytes from the terminal came to: a key press, a mouse event, or
// the text of a bracketed paste.
struct DecodedInput {
    enum class Kind { Key, Mouse, Paste };
    Kind What = Kind::Key;
    Event Input = {};       // Key and Mouse
    std::string Text = {};  // Paste: code page 437 bytes; CR, LF and TAB as sent
};

// How the bytes 0x80 to 0xFF read: as UTF-8, or one character each as a
// single-byte locale has them (0 for a byte the locale cannot read).
struct InputCharset {
    bool Utf8 = true;
    std::array<char32_t, 128> HighBytes = {};
};

// Turns the bytes a terminal sends into key, mouse and paste events, without
// curses and without a terminal: the ncurses back-end reads the bytes and
// feeds them, and tells the decoder when its patience ran out (an Escape
// with nothing after it is the Escape key). It knows the forms of the keys
// the program uses in xterm, tmux, rxvt and the Linux console, xterm's X10
// and SGR mouse reports, bracketed paste, the CSI u form and xterm's
// modifyOtherKeys; the terminal's own terminfo strings may be added. Bytes
// that form no key are refused one sequence (or character) at a time, so
// that they never take the keys after them along.
class InputDecoder {
public:
    // The text kept of one paste: the rest, up to the paste's end, is read
    // and dropped, so that it never arrives as keys.
    static constexpr std::size_t MaxPasteBytes = 1 << 20;
    // How long a lone Escape (or an Escape and one byte) waits for the rest
    // of a sequence: a person cannot type the next key as fast.
    static constexpr int EscapeDelayMs = 25;
    // How long a sequence or character begun waits for its end.
    static constexpr int SequenceDelayMs = 250;
    // A paste whose end never comes (the connection broke) ends after this
    // quiet time.
    static constexpr int PasteQuietMs = 1000;
    // The longest sequence read: a longer one is refused and its bytes are
    // passed over up to its final byte.
    static constexpr std::size_t MaxSequenceBytes = 64;

    explicit InputDecoder(InputCharset charset = {});

    // A sequence of the terminal's own (a terminfo key string) for the key;
    // it is tried before the common forms.
    void AddKey(std::string_view sequence, KeyEvent key);

    void Feed(std::string_view bytes);
    // The next event decoded, in the order the bytes came.
    std::optional<DecodedInput> Next();

    // Whether bytes are held that may be the start of a sequence (or a
    // paste is under way), and how long to wait for more before TimedOut.
    bool Waiting() const { return !Held.empty() || InPaste; }
    int PatienceMs() const;
    // No more bytes came in time: what is held is decoded as it stands (a
    // lone Escape is the Escape key, a paste without its end ends).
    void TimedOut();

    // The bytes held for the rest of a sequence, and of the current paste's
    // text; every byte fed is decoded, held or in the paste.
    std::size_t HeldBytes() const { return Held.size(); }
    std::size_t PasteBytes() const { return Paste.size(); }
    std::uint64_t DecodedBytes() const { return Decoded; }

private:
    // What one sequence at the front of the held bytes is.
    struct Token {
        enum class Kind { NeedMore, NotSequence, Refused, Key, Mouse, PasteStart };
        Kind What = Kind::NeedMore;
        std::size_t Length = 0;
        KeyEvent Key = {};
        Event Mouse = {};
    };
    struct Character {
        std::size_t Length = 0;  // 0: the character is not complete yet
        std::optional<char32_t> Value;
    };

    void Decode(bool final);
    std::size_t DecodeFront(std::string_view bytes, bool final);
    std::size_t DecodeEscape(std::string_view bytes, bool final);
    std::size_t DecodeEscapeEscape(std::string_view bytes, bool final);
    std::size_t DecodePaste(std::string_view bytes, bool final);
    std::size_t PassOverSequence(std::string_view bytes);
    Character ReadCharacter(std::string_view bytes, bool final) const;

    Token ParseCsi(std::string_view bytes, bool final);
    Token ParseSs3(std::string_view bytes, bool final) const;
    Token CsiMeaning(std::string_view token);
    Token MouseReport(int code, int x, int y, bool released, bool sgr, std::size_t length);
    std::optional<KeyEvent> OwnKey(std::string_view token) const;

    void Emit(KeyEvent key);
    void Emit(const Token& token);
    void EndPaste();

    InputCharset Charset;
    std::unordered_map<std::string, KeyEvent> OwnKeys;
    std::string Held;
    std::deque<DecodedInput> Ready;
    std::uint64_t Decoded = 0;
    bool PassingOver = false;  // inside a sequence too long to read
    bool InPaste = false;
    std::string Paste;
    std::uint8_t ButtonsHeld = 0;
};

}  // namespace ui
