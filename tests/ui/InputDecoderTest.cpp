#include "ui/InputDecoder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "ui/TerminalKeys.h"

namespace ui {
namespace {

// An event as one line: "KEY 3C00 00" (code, shift), "DOWN 9,4 01 00"
// (mouse kind, cell, buttons, shift), "PASTE text".
std::string Describe(const DecodedInput& input)
{
    char text[64];
    if (input.What == DecodedInput::Kind::Key) {
        std::snprintf(text, sizeof text, "KEY %04X %02X", input.Input.Key.KeyCode, input.Input.Key.Shift);
        return text;
    }
    if (input.What == DecodedInput::Kind::Paste)
        return "PASTE " + input.Text;
    const char* kind = input.Input.What == EventKind::MouseDown    ? "DOWN"
                       : input.Input.What == EventKind::MouseUp    ? "UP"
                       : input.Input.What == EventKind::MouseMove  ? "MOVE"
                       : input.Input.What == EventKind::MouseWheel ? "WHEEL"
                                                                   : "?";
    std::snprintf(text, sizeof text, "%s %d,%d %02X %02X", kind, input.Input.Mouse.Where.X, input.Input.Mouse.Where.Y,
                  input.Input.Mouse.Buttons, input.Input.Mouse.Shift);
    return text;
}

std::vector<std::string> Drain(InputDecoder& decoder)
{
    std::vector<std::string> events;
    while (std::optional<DecodedInput> input = decoder.Next())
        events.push_back(Describe(*input));
    return events;
}

// Feeds the parts one after the other, as separate reads; "|" between
// parts means the decoder's patience ran out there.
std::vector<std::string> Decode(const std::vector<std::string>& parts, InputCharset charset = {})
{
    InputDecoder decoder(charset);
    for (const std::string& part : parts) {
        if (part == "|")
            decoder.TimedOut();
        else
            decoder.Feed(part);
    }
    decoder.TimedOut();
    EXPECT_FALSE(decoder.Waiting());
    EXPECT_EQ(decoder.HeldBytes(), 0u);
    return Drain(decoder);
}

struct Case {
    const char* Bytes;
    std::vector<std::string> Events;
};

void Check(const std::vector<Case>& cases, InputCharset charset = {})
{
    for (const Case& c : cases) {
        std::string printable;
        for (const char ch : std::string(c.Bytes))
            printable += ch == '\x1B' ? std::string("\\e") : std::string(1, ch);
        SCOPED_TRACE(printable);
        EXPECT_EQ(Decode({c.Bytes}, charset), c.Events);
    }
}

TEST(InputDecoder, FunctionAndEditingKeysInTheFormsOfXtermTmuxRxvtAndTheConsole)
{
    Check({
        {"\x1BOP", {"KEY 3B00 00"}},     {"\x1BOQ", {"KEY 3C00 00"}},    {"\x1B[15~", {"KEY 3F00 00"}},
        {"\x1B[21~", {"KEY 4400 00"}},   {"\x1B[24~", {"KEY 8600 00"}},  {"\x1B[17;2~", {"KEY 5900 02"}},
        {"\x1B[15;5~", {"KEY 6200 04"}}, {"\x1B[1;3R", {"KEY 6A00 08"}}, {"\x1B[1;3Q", {"KEY 6900 08"}},
        {"\x1B[11~", {"KEY 3B00 00"}},   {"\x1B[[A", {"KEY 3B00 00"}},   {"\x1B[[E", {"KEY 3F00 00"}},
        {"\x1B[2~", {"KEY 5200 00"}},    {"\x1B[3~", {"KEY 5300 00"}},   {"\x1B[2;5~", {"KEY 0400 04"}},
        {"\x1B[2;2~", {"KEY 0500 02"}},  {"\x1B[3;5~", {"KEY 0600 04"}}, {"\x1B[3;2~", {"KEY 0700 02"}},
        {"\x1B[H", {"KEY 4700 00"}},     {"\x1BOH", {"KEY 4700 00"}},    {"\x1B[1~", {"KEY 4700 00"}},
        {"\x1B[7~", {"KEY 4700 00"}},    {"\x1B[F", {"KEY 4F00 00"}},    {"\x1BOF", {"KEY 4F00 00"}},
        {"\x1B[4~", {"KEY 4F00 00"}},    {"\x1B[8~", {"KEY 4F00 00"}},   {"\x1B[5~", {"KEY 4900 00"}},
        {"\x1B[6~", {"KEY 5100 00"}},    {"\x1B[5;5~", {"KEY 8400 04"}}, {"\x1B[6;5~", {"KEY 7600 04"}},
        {"\x1B[A", {"KEY 4800 00"}},     {"\x1BOA", {"KEY 4800 00"}},    {"\x1B[D", {"KEY 4B00 00"}},
        {"\x1B[1;5D", {"KEY 7300 04"}},  {"\x1B[1;5C", {"KEY 7400 04"}}, {"\x1B[1;5H", {"KEY 7700 04"}},
        {"\x1B[1;5F", {"KEY 7500 04"}},  {"\x1B[1;2D", {"KEY 4B00 02"}}, {"\x1B[1;2A", {"KEY 4800 02"}},
        {"\x1B[1;2H", {"KEY 4700 02"}},  {"\x1B[1;2F", {"KEY 4F00 02"}}, {"\x1B[Z", {"KEY 0F00 02"}},
        {"\x1B[a", {"KEY 4800 02"}},     {"\x1BOd", {"KEY 7300 04"}},    {"\x1B[3^", {"KEY 0600 04"}},
        {"\x1B[2$", {"KEY 0500 02"}},    {"\x1BOM", {"KEY 1C0D 00"}},    {"\x1BOm", {"KEY 4A2D 00"}},
        {"\x1BOq", {"KEY 0231 00"}},
    });
}

TEST(InputDecoder, TypedCharactersControlKeysAndAltAsAnEscapePrefix)
{
    Check({
        {"\r", {"KEY 1C0D 00"}},
        {"\x7F", {"KEY 0E08 00"}},
        {"\x08", {"KEY 0008 04"}},
        {"\t", {"KEY 0F09 00"}},
        {"\x01", {"KEY 0001 04"}},
        {"\x1A", {"KEY 001A 04"}},
        {"a", {"KEY 1E61 00"}},
        {"A", {"KEY 1E41 02"}},
        {"5", {"KEY 0635 00"}},
        {" ", {"KEY 3920 00"}},
        {"\x1B", {"KEY 011B 00"}},
        {"\x1Bx", {"KEY 2D00 08"}},
        {"\x1B"
         "a",
         {"KEY 1E00 08"}},
        {"\x1BX", {"KEY 2D00 08"}},
        {"\x1B"
         "0",
         {"KEY 8100 08"}},
        {"\x1B"
         "1",
         {"KEY 7800 08"}},
        {"\x1B"
         "9",
         {"KEY 8000 08"}},
        {"\x1B ", {"KEY 0200 08"}},
        {"\x1B\t", {"KEY A500 08"}},
        {"\x1B\x1BOQ", {"KEY 6900 08"}},
        {"\x1B\x1B[A", {"KEY 4800 08"}},
        {"\x1B\x1B", {"KEY 011B 00", "KEY 011B 00"}},
        {"\x1B\r", {"KEY 011B 00", "KEY 1C0D 00"}},  // Enter has no Alt code: both keys come
        {"\x1BO", {"KEY 1800 08"}},                  // Alt-O, not the start of a sequence that never came
        {"\x1B[", {"KEY 011B 00", "KEY 1A5B 00"}},
        {"\xC3\xA9", {"KEY 0082 00"}},
        {"\xC3\x9C", {"KEY 009A 00"}},
        {"\xC3\x9F", {"KEY 00E1 00"}},
        {"\xE2\x96\x91", {"KEY 00B0 00"}},
        {"\xE2\x82\xACz", {"KEY 2C7A 00"}},  // the euro sign has no byte
    });
    // Ctrl-Space is a NUL from the terminal.
    EXPECT_EQ(Decode({std::string(1, '\0')}), std::vector<std::string>{"KEY 0000 04"});
    EXPECT_EQ(Decode({std::string("\x1B") + '\0'}), std::vector<std::string>{"KEY 0000 0C"});
}

TEST(InputDecoder, ModifiedKeysReportedInTheCsiUAndModifyOtherKeysForms)
{
    Check({
        {"\x1B[105;5u", {"KEY 1709 04"}},  // Ctrl-I, told from Tab
        {"\x1B[27;5;105~", {"KEY 1709 04"}},
        {"\x1B[73;6u", {"KEY 1709 06"}},
        {"\x1B[9;5u", {"KEY 9400 04"}},
        {"\x1B[27;5;9~", {"KEY 9400 04"}},
        {"\x1B[9;2u", {"KEY 0F00 02"}},
        {"\x1B[9u", {"KEY 0F09 00"}},
        {"\x1B[27;5;97~", {"KEY 0001 04"}},
        {"\x1B[97;5u", {"KEY 0001 04"}},
        {"\x1B[27;3;120~", {"KEY 2D00 08"}},
        {"\x1B[120;3u", {"KEY 2D00 08"}},
        {"\x1B[13;5u", {"KEY 1C0A 04"}},
        {"\x1B[32;5u", {"KEY 0000 04"}},
        {"\x1B[27u", {"KEY 011B 00"}},
        {"\x1B[97;2u", {"KEY 1E41 02"}},
        {"\x1B[127;5u", {"KEY 0E7F 04"}},
        {"\x1B[233u", {"KEY 0082 00"}},
        {"\x1B[59;5u", {"KEY 273B 04"}},
        {"\x1B[13;3u", {}},   // Alt-Enter: the PC has no such key
        {"\x1B[57399u", {}},  // a keypad key numbered in the private area
    });
}

TEST(InputDecoder, MouseReportsInTheSgrAndX10FormsKeepTheButtonsAndShiftState)
{
    EXPECT_EQ(Decode({"\x1B[<0;10;5M\x1B[<32;12;5M\x1B[<0;12;5m"}),
              (std::vector<std::string>{"DOWN 9,4 01 00", "MOVE 11,4 01 00", "UP 11,4 00 00"}));
    EXPECT_EQ(Decode({"\x1B[<2;1;1M\x1B[<0;1;1M\x1B[<2;1;1m"}),
              (std::vector<std::string>{"DOWN 0,0 02 00", "DOWN 0,0 03 00", "UP 0,0 01 00"}));
    EXPECT_EQ(Decode({"\x1B[<4;3;3M\x1B[<16;3;3M\x1B[<8;3;3M"}),
              (std::vector<std::string>{"DOWN 2,2 01 02", "DOWN 2,2 01 04", "DOWN 2,2 01 08"}));
    EXPECT_EQ(Decode({"\x1B[<64;5;6M\x1B[<65;5;6M\x1B[<1;5;5M\x1B[<66;5;5M"}),
              (std::vector<std::string>{"WHEEL 4,5 10 00", "WHEEL 4,5 20 00"}));
    const auto x10 = [](int code, int x, int y) {
        return std::string("\x1B[M") + static_cast<char>(32 + code) + static_cast<char>(32 + x) +
               static_cast<char>(32 + y);
    };
    EXPECT_EQ(Decode({x10(0, 10, 5) + x10(32, 11, 5) + x10(3, 11, 5) + x10(3, 11, 5)}),
              (std::vector<std::string>{"DOWN 9,4 01 00", "MOVE 10,4 01 00", "UP 10,4 00 00"}));
    EXPECT_EQ(Decode({x10(4 + 2, 1, 1) + x10(64, 200, 100)}),
              (std::vector<std::string>{"DOWN 0,0 02 02", "WHEEL 199,99 10 00"}));
    // The three bytes of an X10 report are raw bytes, not UTF-8.
    EXPECT_EQ(Decode({x10(0, 200, 2) + "x"}), (std::vector<std::string>{"DOWN 199,1 01 00", "KEY 2D78 00"}));
}

TEST(InputDecoder, BracketedPasteWithAndWithoutItsEndAndCutAtItsLimit)
{
    EXPECT_EQ(Decode({"\x1B[200~hello\r\nw\xC3\xA9rld\tTAB\x1B\x01\x1B[201~x"}),
              (std::vector<std::string>{"PASTE hello\r\nw\x82rld\tTAB", "KEY 2D78 00"}));
    // The end split between two reads, and a paste whose end never comes.
    EXPECT_EQ(Decode({"\x1B[200~ab\x1B[20", "1~x"}), (std::vector<std::string>{"PASTE ab", "KEY 2D78 00"}));
    EXPECT_EQ(Decode({"\x1B[200~abc", "|", "x"}), (std::vector<std::string>{"PASTE abc", "KEY 2D78 00"}));
    // Past the limit the text is passed over up to the end, never typed.
    InputDecoder decoder;
    decoder.Feed("\x1B[200~");
    const std::string chunk(64 * 1024, 'a');
    for (std::size_t fed = 0; fed < InputDecoder::MaxPasteBytes + 3 * chunk.size(); fed += chunk.size()) {
        decoder.Feed(chunk);
        ASSERT_LE(decoder.PasteBytes(), InputDecoder::MaxPasteBytes);
    }
    decoder.Feed("\x1B[201~z");
    std::optional<DecodedInput> paste = decoder.Next();
    ASSERT_TRUE(paste.has_value());
    EXPECT_EQ(paste->What, DecodedInput::Kind::Paste);
    EXPECT_EQ(paste->Text, std::string(InputDecoder::MaxPasteBytes, 'a'));
    EXPECT_EQ(Drain(decoder), std::vector<std::string>{"KEY 2C7A 00"});
}

TEST(InputDecoder, BytesThatFormNoKeyAreRefusedWithoutTheKeysAfterThem)
{
    Check({
        {"\x1B[99~x", {"KEY 2D78 00"}},
        {"\x1B[?1;2cx", {"KEY 2D78 00"}},
        {"\x1B[201~x", {"KEY 2D78 00"}},
        {"\xFFx", {"KEY 2D78 00"}},
        {"\xC3(x", {"KEY 0A28 00", "KEY 2D78 00"}},
        {"\xED\xA0\x80x", {"KEY 2D78 00"}},
        {"\x1BOzx", {"KEY 2D78 00"}},
        {"\x1B[1;5", {}},
    });
    const std::string overlong = "\x1B[" + std::string(200, '1') + "~x";
    EXPECT_EQ(Decode({overlong}), std::vector<std::string>{"KEY 2D78 00"});
    // In the C locale a UTF-8 letter is refused, and what follows it comes.
    InputCharset cLocale;
    cLocale.Utf8 = false;
    Check({{"\xC3\xA9"
            "ab",
            {"KEY 1E61 00", "KEY 3062 00"}}},
          cLocale);
    InputCharset latin1 = cLocale;
    for (std::size_t i = 0; i < latin1.HighBytes.size(); ++i)
        latin1.HighBytes[i] = static_cast<char32_t>(0x80 + i);
    Check({{"\xE9"
            "a",
            {"KEY 0082 00", "KEY 1E61 00"}}},
          latin1);
}

TEST(InputDecoder, WaitsForTheRestOnlyAsLongAsItsPatienceSays)
{
    InputDecoder decoder;
    EXPECT_FALSE(decoder.Waiting());
    decoder.Feed("\x1B");
    EXPECT_EQ(decoder.PatienceMs(), InputDecoder::EscapeDelayMs);
    decoder.Feed("[1");
    EXPECT_EQ(decoder.PatienceMs(), InputDecoder::SequenceDelayMs);
    decoder.Feed(";5D");  // one key from three reads
    EXPECT_FALSE(decoder.Waiting());
    EXPECT_EQ(Drain(decoder), std::vector<std::string>{"KEY 7300 04"});
    decoder.Feed("\x1B[200~a");
    EXPECT_EQ(decoder.PatienceMs(), InputDecoder::PasteQuietMs);
    // Escape, then Tab as two keys: the Escape's time ran out between them.
    EXPECT_EQ(Decode({"\x1B", "|", "\t"}), (std::vector<std::string>{"KEY 011B 00", "KEY 0F09 00"}));
}

TEST(InputDecoder, TheTerminalsOwnKeyStringsComeFirst)
{
    // The Linux console's terminfo names Shift-F1 ... as F13 ..., which the
    // program reads in xterm's numbering, as curses did.
    const std::map<std::string, std::string> terminfo = {{"kf13", "\x1B[25~"}, {"kcuu1", "\x1BOA"}, {"kbs", "\x7F"}};
    InputDecoder decoder;
    ForEachTerminfoKey([&](const char* capability, KeyEvent key) {
        if (const auto found = terminfo.find(capability); found != terminfo.end())
            decoder.AddKey(found->second, key);
    });
    decoder.Feed("\x1B[25~\x1BOA\x1B[26~");
    EXPECT_EQ(Drain(decoder), (std::vector<std::string>{"KEY 5400 02", "KEY 4800 00"}));
}

}  // namespace
}  // namespace ui
