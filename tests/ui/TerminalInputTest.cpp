#include "ui/TerminalInput.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string_view>

#include "ui/Keys.h"

namespace ui {
namespace {

// The reading end of a pipe stands for the terminal.
class Pipe {
public:
    Pipe() { EXPECT_EQ(::pipe(Ends), 0); }
    ~Pipe()
    {
        ::close(Ends[0]);
        CloseWriter();
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
    int Reader() const { return Ends[0]; }
    void Write(std::string_view bytes)
    {
        ASSERT_EQ(::write(Ends[1], bytes.data(), bytes.size()), ssize_t(bytes.size()));
    }
    void CloseWriter()
    {
        if (Ends[1] >= 0)
            ::close(Ends[1]);
        Ends[1] = -1;
    }

private:
    int Ends[2] = {-1, -1};
};

std::uint16_t NextKey(TerminalInput& input, int timeoutMs = 2000)
{
    DecodedInput decoded;
    if (input.Wait(timeoutMs, decoded) != TerminalInput::Result::Input || decoded.What != DecodedInput::Kind::Key)
        return 0xFFFF;
    return decoded.Input.Key.KeyCode;
}

TEST(TerminalInput, ReadsKeysAndGivesALoneEscapeOnceItsTimeRanOut)
{
    Pipe pipe;
    TerminalInput input(pipe.Reader(), {});
    DecodedInput decoded;
    EXPECT_EQ(input.Wait(0, decoded), TerminalInput::Result::TimedOut);
    pipe.Write("\x1B[1;5D");
    EXPECT_EQ(NextKey(input), kbCtrlLeft);
    pipe.Write("\x1B");
    EXPECT_EQ(NextKey(input), kbEsc);
    pipe.Write("\x1B");
    pipe.Write("x");
    EXPECT_EQ(NextKey(input), kbAltX);
}

TEST(TerminalInput, InputThatEndsStaysEndedAfterWhatCameBefore)
{
    Pipe pipe;
    TerminalInput input(pipe.Reader(), {});
    pipe.Write("a\x1B");
    pipe.CloseWriter();
    EXPECT_EQ(NextKey(input), 0x1E61);
    EXPECT_EQ(NextKey(input), kbEsc);  // nothing more can come after it
    DecodedInput decoded;
    EXPECT_EQ(input.Wait(-1, decoded), TerminalInput::Result::Ended);
    EXPECT_TRUE(input.Ended());
    EXPECT_EQ(input.Wait(-1, decoded), TerminalInput::Result::Ended);
}

}  // namespace
}  // namespace ui
