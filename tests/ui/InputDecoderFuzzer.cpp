// Random bytes as terminal input, fed in parts with the decoder's patience
// running out between some of them: the decoder must not crash, every byte
// fed must be decoded or held, what it holds must stay bounded, and once its
// patience has run out nothing may be left held.
//
// Input: a byte of flags (1 a single-byte locale, 2 that locale Latin-1
// rather than the C locale, 4 a terminal with key strings of its own), then
// parts, each a length byte (its high bit: the patience runs out after the
// part) and that many bytes.
#include "ui/InputDecoder.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "ui/Keys.h"

namespace {

void Check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "input decoder fuzzer: %s\n", what);
        std::abort();
    }
}

// What the decoder may hold between reads: one sequence up to its longest,
// an X10 report, a paste's end marker or a character.
constexpr std::size_t MaxHeld = ui::InputDecoder::MaxSequenceBytes + 8;

void DrainAndCheck(ui::InputDecoder& decoder, std::uint64_t fed)
{
    while (std::optional<ui::DecodedInput> input = decoder.Next()) {
        if (input->What == ui::DecodedInput::Kind::Paste)
            Check(input->Text.size() <= ui::InputDecoder::MaxPasteBytes, "a paste longer than its limit");
        else if (input->What == ui::DecodedInput::Kind::Key)
            Check(input->Input.What == ui::EventKind::KeyDown, "a key that is no key press");
        else
            Check(input->Input.Is(ui::EventKind::Mouse | ui::EventKind::MouseWheel), "a mouse event of no mouse kind");
    }
    Check(decoder.DecodedBytes() + decoder.HeldBytes() == fed, "a byte neither decoded nor held");
    Check(decoder.HeldBytes() <= MaxHeld, "more bytes held than a sequence has");
    Check(decoder.PasteBytes() <= ui::InputDecoder::MaxPasteBytes, "a paste kept past its limit");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    ui::InputCharset charset;
    charset.Utf8 = (data[0] & 1) == 0;
    if (data[0] & 2)
        for (std::size_t i = 0; i < charset.HighBytes.size(); ++i)
            charset.HighBytes[i] = static_cast<char32_t>(0x80 + i);
    ui::InputDecoder decoder(charset);
    if (data[0] & 4) {
        decoder.AddKey("\x1B[25~", {ui::kbShiftF1, 0});
        decoder.AddKey("\x1BOA", {ui::kbUp, 0});
        decoder.AddKey("\x1B[[A", {ui::kbF1, 0});
    }
    const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
    std::uint64_t fed = 0;
    std::size_t at = 0;
    while (at < input.size()) {
        const auto header = static_cast<unsigned char>(input[at++]);
        const std::string_view part = input.substr(at, header & 0x7F);
        at += part.size();
        decoder.Feed(part);
        fed += part.size();
        if (header & 0x80)
            decoder.TimedOut();
        DrainAndCheck(decoder, fed);
    }
    decoder.TimedOut();
    DrainAndCheck(decoder, fed);
    Check(!decoder.Waiting() && decoder.HeldBytes() == 0, "bytes still held once the patience ran out");
    return 0;
}
