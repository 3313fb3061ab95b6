#include "ui/NcursesScreen.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <term.h>

#include <langinfo.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Cp437.h"
#include "platform/WriteAll.h"
#include "ui/Commands.h"
#include "ui/InputDecoder.h"
#include "ui/Keys.h"
#include "ui/TerminalFrame.h"
#include "ui/TerminalInput.h"
#include "ui/TerminalKeys.h"

namespace ui {

namespace {

// Curses numbers the colours differently from the PC (red and blue, cyan and
// brown trade places).
constexpr std::array<short, 8> CursesColour = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                               COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// The modes a PC attribute needs beside its colours: without colours a
// coloured background shows reversed, and bright foregrounds are bold where
// the terminal has fewer than 16 colours.
std::uint8_t ModesFor(std::uint8_t attr, bool hasColour, bool fullColour)
{
    const int fg = attr & 0x0F;
    const int bg = (attr >> 4) & 0x07;  // the blink bit is not shown
    std::uint8_t modes = 0;
    if (!hasColour && bg != 0)
        modes |= TerminalCodes::ModeReverse;
    if (!fullColour && (fg & 0x08))
        modes |= TerminalCodes::ModeBold;
    return modes;
}

bool IsValidString(const char* s)
{
    return s != nullptr && s != reinterpret_cast<const char*>(-1) && *s != '\0';
}

// Sends a control sequence that curses does not know at once: curses writes
// its own mouse settings as soon as they change, and a terminal that gets
// them after ours may switch our setting off again.
void SendNow(const char* sequence)
{
    putp(sequence);
    std::fflush(stdout);
}

// A terminfo string without its padding ("$<5>"): the program writes its
// output itself, and the terminals it drives need none.
std::string WithoutPadding(const char* text)
{
    std::string result;
    if (!IsValidString(text))
        return result;
    for (const char* p = text; *p != '\0'; ++p) {
        if (p[0] == '$' && p[1] == '<') {
            if (const char* end = std::strchr(p, '>'); end != nullptr) {
                p = end;
                continue;
            }
        }
        result.push_back(*p);
    }
    return result;
}

std::string Capability(const char* name)
{
    return WithoutPadding(tigetstr(const_cast<char*>(name)));
}

// The code that sets a PC colour as foreground or background: the
// terminal's setaf/setab (ANSI numbering), else its setf/setb (which number
// the colours as the PC does).
std::string ColourCode(int colour, bool foreground)
{
    const char* ansi = tigetstr(const_cast<char*>(foreground ? "setaf" : "setab"));
    if (IsValidString(ansi))
        return WithoutPadding(tiparm(ansi, CursesColour[static_cast<std::size_t>(colour & 7)] + (colour & 8)));
    const char* pc = tigetstr(const_cast<char*>(foreground ? "setf" : "setb"));
    return IsValidString(pc) ? WithoutPadding(tiparm(pc, colour)) : std::string();
}

// The codes of the terminal in use, for the output that the back-end writes
// itself: the same attributes and glyphs that curses would have sent.
TerminalCodes CodesOfTerminal(bool hasColour, bool fullColour, bool unicode)
{
    TerminalCodes codes;
    codes.Reset = Capability("sgr0");
    codes.Clear = Capability("clear");
    codes.Bold = Capability("bold");
    codes.Reverse = Capability("rev");
    std::array<std::string, 16> foregrounds;
    std::array<std::string, 8> backgrounds;
    if (hasColour) {
        for (int colour = 0; colour < 16; ++colour)
            foregrounds[static_cast<std::size_t>(colour)] = ColourCode(colour, true);
        for (int colour = 0; colour < 8; ++colour)
            backgrounds[static_cast<std::size_t>(colour)] = ColourCode(colour, false);
    }
    for (int attr = 0; attr < 256; ++attr) {
        const auto at = static_cast<std::size_t>(attr);
        codes.Modes[at] = ModesFor(static_cast<std::uint8_t>(attr), hasColour, fullColour);
        if (hasColour)
            codes.Colours[at] = foregrounds[static_cast<std::size_t>(fullColour ? attr & 0x0F : attr & 0x07)] +
                                backgrounds[static_cast<std::size_t>((attr >> 4) & 0x07)];
    }
    std::unordered_map<char, char> lineDrawing;
    if (const std::string acsc = Capability("acsc"); !Capability("smacs").empty())
        for (std::size_t i = 0; i + 1 < acsc.size(); i += 2)
            lineDrawing[acsc[i]] = acsc[i + 1];
    for (int byte = 0; byte < 256; ++byte) {
        const auto at = static_cast<std::size_t>(byte);
        if (unicode) {
            codes.Glyphs[at] = TerminalCodes::Utf8Glyph(static_cast<std::uint8_t>(byte));
            continue;
        }
        codes.Glyphs[at] = TerminalCodes::NarrowGlyph(static_cast<std::uint8_t>(byte), lineDrawing);
    }
    if (!unicode) {
        codes.EnterLineDrawing = Capability("smacs");
        codes.LeaveLineDrawing = Capability("rmacs");
    }
    const std::string cup = Capability("cup");
    if (cup != "\033[%i%p1%d;%p2%dH") {
        codes.MoveCursor = [cup](std::string& out, int row, int column) {
            out += WithoutPadding(tiparm(cup.c_str(), row, column));
        };
    }
    codes.SkipLastCell = tigetflag(const_cast<char*>("am")) > 0 && tigetflag(const_cast<char*>("xenl")) <= 0;
    // A list that scrolls by a line is moved by the terminal, where it can.
    const std::string region = Capability("csr");
    codes.ScrollUp = Capability("ind");
    codes.ScrollDown = Capability("ri");
    if (region == "\033[%i%p1%d;%p2%dr" && !codes.ScrollUp.empty() && !codes.ScrollDown.empty()) {
        codes.ScrollRegion = [](std::string& out, int top, int bottom) {
            out += "\033[" + std::to_string(top + 1) + ';' + std::to_string(bottom + 1) + 'r';
        };
    } else if (!region.empty() && !codes.ScrollUp.empty() && !codes.ScrollDown.empty()) {
        codes.ScrollRegion = [region](std::string& out, int top, int bottom) {
            out += WithoutPadding(tiparm(region.c_str(), top, bottom));
        };
    }
    return codes;
}

// What a fatal signal's handler needs to give the terminal back, made ready
// while the program is sound: a handler may reach only static storage and
// may not call curses. There is one terminal session at a time.
struct TerminalRescue {
    termios ShellModes{};
    bool HaveModes = false;
    char Sequence[512] = {};
    std::size_t Length = 0;
    volatile sig_atomic_t Taken = 0;
};

TerminalRescue Rescue;

// Appends a terminfo string without its padding; false when it does not fit.
bool AppendCapability(const char* capability)
{
    const std::string text = Capability(capability);
    if (Rescue.Length + text.size() >= sizeof Rescue.Sequence)
        return false;
    std::memcpy(Rescue.Sequence + Rescue.Length, text.data(), text.size());
    Rescue.Length += text.size();
    return true;
}

bool AppendRaw(std::string_view text)
{
    if (Rescue.Length + text.size() >= sizeof Rescue.Sequence)
        return false;
    std::memcpy(Rescue.Sequence + Rescue.Length, text.data(), text.size());
    Rescue.Length += text.size();
    return true;
}

}  // namespace

NcursesScreen::NcursesScreen()
{
    // Curses needs the character type of the user's locale to speak UTF-8;
    // the other categories stay "C" so that nothing else in the program
    // changes how it formats or compares its bytes.
    std::setlocale(LC_CTYPE, "");
    const char* term = std::getenv("TERM");
    if (term == nullptr || *term == '\0')
        throw TerminalError("cannot use the terminal: TERM is not set");
    Rescue.HaveModes = tcgetattr(STDIN_FILENO, &Rescue.ShellModes) == 0;
    // newterm reports a terminal type it does not know by its result; the
    // error message is ours.
    SCREEN* screen = newterm(nullptr, stdout, stdin);
    if (screen == nullptr)
        throw TerminalError(std::string("cannot use terminal type '") + term + "'");
    Terminal = screen;
    PrepareRescue();
    const char* codeset = nl_langinfo(CODESET);
    Unicode = codeset != nullptr && std::string_view(codeset) == "UTF-8";
    TakeTerminal();
    try {
        SetUpColours();
        StartInput();
        Frame = std::make_unique<TerminalFrame>(CodesOfTerminal(HasColour, FullColour, Unicode));
        Frame->Resize(Size());
        HideCursor = Capability("civis");
        ShowCursor = Capability("cnorm");
        VeryVisibleCursor = Capability("cvvis");
        // Curses clears the screen at its first refresh: that happens here,
        // before the program draws, and never again but after a child.
        wrefresh(stdscr);
    } catch (...) {
        // The destructor does not run for a half-built session.
        ReleaseTerminal();
        delscreen(screen);
        throw;
    }
}

NcursesScreen::~NcursesScreen()
{
    if (!Suspended)
        ReleaseTerminal();
    delscreen(static_cast<SCREEN*>(Terminal));
}

void NcursesScreen::TakeTerminal()
{
    raw();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    leaveok(stdscr, TRUE);  // the program places the cursor itself
    keypad(stdscr, TRUE);
    meta(stdscr, TRUE);
    // Input is read by the program itself (TerminalInput), never by curses:
    // curses must not look at it while it draws.
    typeahead(-1);
    const int previous = curs_set(0);
    InitialCursor = previous == ERR ? 1 : previous;
    ShownCursor = 0;
    MouseReporting = IsValidString(tigetstr(const_cast<char*>("kmous")));
    SendInputModes(true);
    Rescue.Taken = 1;
}

// The terminal's input modes the decoder reads: the mouse reported in the
// SGR form, with moves while a button is held (for dragging); pasted text
// bracketed, so that it reaches the program as text and not as keys (a TAB
// in it would move the focus, a blank press a button); modified keys
// reported by xterm's modifyOtherKeys at level 2, so that Ctrl-I is told
// from Tab (terminals that do not know it ignore it).
void NcursesScreen::SendInputModes(bool on)
{
    if (MouseReporting)
        SendNow(on ? "\033[?1000h\033[?1002h\033[?1006h" : "\033[?1006l\033[?1002l\033[?1000l");
    SendNow(on ? "\033[?2004h" : "\033[?2004l");
    SendNow(on ? "\033[>4;2m" : "\033[>4m");
}

void NcursesScreen::ReleaseTerminal()
{
    Rescue.Taken = 0;
    // The shell gets the terminal's own attributes and character set back.
    if (Frame != nullptr) {
        Output.clear();
        Frame->ResetAttributes(Output);
        platform::WriteAll(STDOUT_FILENO, Output.data(), Output.size());
    }
    SendInputModes(false);
    if (ShapeChanged)
        SendNow(CursorShapeCode(ShapeReset).c_str());
    ShapeChanged = false;
    ShapeSent = ShapeUnknown;
    // Curses does not see the cursor codes that Flush writes: it is told
    // what the terminal shows before it gives the shell's cursor back.
    if (ShownCursor >= 0)
        curs_set(ShownCursor);
    curs_set(InitialCursor);
    ShownCursor = -1;
    def_prog_mode();
    endwin();
    std::fflush(stdout);
}

void NcursesScreen::PrepareRescue()
{
    // What endwin would send, in its order, with the picture cleared first
    // (a terminal without an alternate screen would keep it); the mouse
    // reporting that TakeTerminal and curses switched on goes off.
    Rescue.Length = 0;
    bool fits =
        AppendCapability("sgr0") && AppendCapability("clear") && AppendCapability("cnorm") && AppendCapability("rmkx");
    if (IsValidString(tigetstr(const_cast<char*>("kmous"))))
        fits = fits && AppendRaw("\033[?1006l\033[?1002l\033[?1000l");
    // Paste brackets and modifyOtherKeys off, and the cursor's own shape
    // back where the program set it by DECSCUSR (not on the Linux console).
    fits = fits && AppendRaw("\033[?2004l\033[>4m");
    const char* term = std::getenv("TERM");
    if (term == nullptr || !std::string_view(term).starts_with("linux"))
        fits = fits && AppendRaw("\033[0 q");
    fits = fits && AppendCapability("rmcup");
    if (!fits)
        Rescue.Length = 0;
}

void NcursesScreen::RestoreTerminalFromSignal() noexcept
{
    if (!Rescue.Taken)
        return;
    Rescue.Taken = 0;
    platform::WriteAll(STDOUT_FILENO, Rescue.Sequence, Rescue.Length);
    if (Rescue.HaveModes)
        ::tcsetattr(STDIN_FILENO, TCSANOW, &Rescue.ShellModes);
}

std::string NcursesScreen::TerminalProblem()
{
    if (::isatty(STDIN_FILENO) != 1)
        return "standard input is not a terminal";
    const char* term = std::getenv("TERM");
    if (term == nullptr || *term == '\0')
        return "TERM is not set, so the terminal cannot be driven full-screen";
    int status = 0;
    if (setupterm(term, STDOUT_FILENO, &status) != OK)
        return std::string("the terminal type '") + term + "' is not known to terminfo";
    // A terminal that cannot place the cursor ("dumb", a printing terminal)
    // cannot show a screen.
    const bool placesCursor = IsValidString(tigetstr(const_cast<char*>("cup"))) &&
                              tigetflag(const_cast<char*>("hc")) <= 0 && tigetflag(const_cast<char*>("gn")) <= 0;
    del_curterm(cur_term);
    if (!placesCursor)
        return std::string("the terminal type '") + term + "' cannot be driven full-screen";
    return {};
}

void NcursesScreen::SetUpColours()
{
    // The back-end writes the colours itself: the terminfo entry's numbers
    // say what the terminal has, and curses' colour pairs go unused.
    const int colours = tigetnum(const_cast<char*>("colors"));
    const int pairs = tigetnum(const_cast<char*>("pairs"));
    HasColour = has_colors() && colours >= 8 && pairs >= 64;
    FullColour = HasColour && colours >= 16 && pairs > 128;
}

Point NcursesScreen::Size() const
{
    return {getmaxx(stdscr), getmaxy(stdscr)};
}

void NcursesScreen::WriteCells(int x, int y, std::span<const Cell> cells)
{
    FollowSize();
    Frame->Put(x, y, cells);
}

void NcursesScreen::FollowSize()
{
    const Point size = Size();
    if (size == Frame->Size())
        return;
    Frame->Resize(size);
    // Curses resized its own picture too and would clear the screen at its
    // next refresh (which reading a key may make): it has nothing to draw.
    clearok(curscr, FALSE);
    untouchwin(stdscr);
}

void NcursesScreen::SetCursor(Point where, CursorShape shape)
{
    CursorPos = where;
    Shape = shape;
}

// The whole update (cells, cursor, its visibility and shape) goes to the
// terminal in one write.
void NcursesScreen::Flush()
{
    if (Suspended)
        return;
    FollowSize();
    const int visibility = Shape == CursorShape::Hidden ? 0 : 1;
    Output.clear();
    Frame->Render(Output, visibility != 0 ? &CursorPos : nullptr);
    if (visibility != ShownCursor) {
        Output += visibility != 0 ? ShowCursor : HideCursor;
        ShownCursor = visibility;
        ShapeSent = ShapeUnknown;  // the console's visibility is its shape too
    }
    const int shape = Shape == CursorShape::Block ? ShapeBlock : ShapeNormal;
    if (visibility != 0 && shape != ShapeSent) {
        Output += CursorShapeCode(shape);
        ShapeSent = shape;
        ShapeChanged = true;
    }
    if (!Output.empty())
        platform::WriteAll(STDOUT_FILENO, Output.data(), Output.size());
}

std::string NcursesScreen::CursorShapeCode(int shape) const
{
    // The normal cursor is an underline and the overwrite cursor a block, as
    // on the PC: many terminals draw their own cursor as a block, so leaving
    // it as it is would tell the two modes apart by the blink alone. The
    // terminfo's Ss where the entry has it, otherwise the DECSCUSR sequence
    // (1 a blinking block, 3 a blinking underline, 0 the terminal's own
    // shape), which the xterm family, tmux, screen and VTE understand.
    // The Linux console knows neither: its normal cursor is an underline
    // and its very visible one a block.
    const char* term = std::getenv("TERM");
    if (term != nullptr && std::string_view(term).starts_with("linux")) {
        if (shape == ShapeReset)
            return {};
        return shape == ShapeBlock && !VeryVisibleCursor.empty() ? VeryVisibleCursor : ShowCursor;
    }
    // Se of the xterm entries is a steady block, not the shape the sysop
    // set up; 0 gives that back.
    if (shape == ShapeReset)
        return "\033[0 q";
    const int code = shape == ShapeBlock ? 1 : 3;
    if (const char* set = tigetstr(const_cast<char*>("Ss")); IsValidString(set))
        return WithoutPadding(tiparm(set, code));
    return code == 1 ? "\033[1 q" : "\033[3 q";
}

void NcursesScreen::Suspend()
{
    if (Suspended)
        return;
    ReleaseTerminal();
    Suspended = true;
}

void NcursesScreen::Resume()
{
    if (!Suspended)
        return;
    Suspended = false;
    // The terminal may have changed size while the child had it.
    winsize ws{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0 &&
        (ws.ws_row != LINES || ws.ws_col != COLS))
        resize_term(ws.ws_row, ws.ws_col);
    reset_prog_mode();
    // Curses takes the terminal back at its refresh (the alternate screen,
    // the keypad, the mouse) and clears it; the program's next update then
    // writes every cell.
    clearok(curscr, TRUE);
    ShownCursor = -1;
    ShapeSent = ShapeUnknown;
    wrefresh(stdscr);
    KnownSize = Size();
    Frame->Forget();
    SendInputModes(true);
    Rescue.Taken = 1;
}

void NcursesScreen::StartInput()
{
    InputCharset charset;
    charset.Utf8 = Unicode;
    if (!Unicode) {
        // A single-byte locale reads each byte as one character, or not at
        // all (the C locale reads none above 0x7F).
        for (int byte = 0x80; byte <= 0xFF; ++byte) {
            const wint_t wide = btowc(byte);
            charset.HighBytes[static_cast<std::size_t>(byte - 0x80)] = wide == WEOF ? 0 : static_cast<char32_t>(wide);
        }
    }
    Input = std::make_unique<TerminalInput>(STDIN_FILENO, charset);
    // The terminal's own strings for its keys, in the mode TakeTerminal
    // put the keypad in, come before the common forms.
    ForEachTerminfoKey([this](const char* capability, KeyEvent key) {
        const char* sequence = tigetstr(const_cast<char*>(capability));
        if (IsValidString(sequence))
            Input->Decoder().AddKey(sequence, key);
    });
    KnownSize = Size();
}

bool NcursesScreen::InputEnded() const
{
    return Input->Ended();
}

// Curses resizes itself when it is told of a new size (in a refresh), but
// the program learns of it only here, by comparing with the size it was
// last told.
std::optional<Event> NcursesScreen::NoteResize()
{
    winsize ws{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0)
        return std::nullopt;
    if (ws.ws_row != LINES || ws.ws_col != COLS)
        resize_term(ws.ws_row, ws.ws_col);
    const Point size = Size();
    if (size == KnownSize)
        return std::nullopt;
    KnownSize = size;
    Event event;
    event.What = EventKind::Resize;
    return event;
}

std::optional<Event> NcursesScreen::NextEvent(int timeoutMs)
{
    if (std::optional<Event> resized = NoteResize())
        return resized;
    DecodedInput input;
    switch (Input->Wait(timeoutMs, input)) {
        case TerminalInput::Result::Input: return Deliver(input);
        case TerminalInput::Result::Ended: {
            Event ended;
            ended.What = EventKind::EndOfInput;
            return ended;
        }
        case TerminalInput::Result::Interrupted: return NoteResize();  // a resize, or a signal for the program
        case TerminalInput::Result::TimedOut: break;
    }
    return std::nullopt;
}

Event NcursesScreen::Deliver(DecodedInput& input)
{
    if (input.What == DecodedInput::Kind::Paste)
        return Event::TextCommand(cmPasteText, std::move(input.Text));
    LastShift = input.What == DecodedInput::Kind::Key ? input.Input.Key.Shift : input.Input.Mouse.Shift;
    return input.Input;
}

}  // namespace ui
