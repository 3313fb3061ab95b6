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
#include "ui/TerminalInput.h"
#include "ui/TerminalKeys.h"

namespace ui {

namespace {

// Curses numbers the colours differently from the PC (red and blue, cyan and
// brown trade places).
constexpr std::array<short, 8> CursesColour = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                               COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// Terminals of 8 colours often have only 64 colour pairs, pair 0 being the
// default colours: the program makes those light grey on black and gives
// that combination pair 0, and black on black the pair it leaves free.
short EightColourPair(int fg, int bg)
{
    const int index = bg * 8 + fg;
    return static_cast<short>(index == 7 ? 0 : index == 0 ? 7 : index);
}

attr_t AttributesFor(std::uint8_t attr, bool hasColour, bool fullColour, short& pair)
{
    const int fg = attr & 0x0F;
    const int bg = (attr >> 4) & 0x07;  // the blink bit is not shown
    attr_t result = A_NORMAL;
    pair = 0;
    if (!hasColour) {
        if (bg != 0)
            result |= A_REVERSE;
        if (fg & 0x08)
            result |= A_BOLD;
        return result;
    }
    if (fullColour) {
        pair = static_cast<short>(1 + bg * 16 + fg);
    } else {
        pair = EightColourPair(fg & 0x07, bg);
        if (fg & 0x08)
            result |= A_BOLD;
    }
    return result;
}

// What a terminal without UTF-8 shows for a byte: curses' line-drawing
// characters where the glyph is one of them, otherwise the nearest ASCII
// character.
chtype NarrowGlyph(std::uint8_t byte)
{
    switch (byte) {
        case 0xB3:
        case 0xBA: return ACS_VLINE;
        case 0xC4:
        case 0xCD: return ACS_HLINE;
        case 0xDA:
        case 0xC9:
        case 0xD5:
        case 0xD6: return ACS_ULCORNER;
        case 0xBF:
        case 0xBB:
        case 0xB7:
        case 0xB8: return ACS_URCORNER;
        case 0xC0:
        case 0xC8:
        case 0xD3:
        case 0xD4:
        case 0x1C: return ACS_LLCORNER;
        case 0xD9:
        case 0xBC:
        case 0xBD:
        case 0xBE: return ACS_LRCORNER;
        case 0xC3:
        case 0xCC:
        case 0xC6:
        case 0xC7: return ACS_LTEE;
        case 0xB4:
        case 0xB9:
        case 0xB5:
        case 0xB6: return ACS_RTEE;
        case 0xC2:
        case 0xCB:
        case 0xD1:
        case 0xD2: return ACS_TTEE;
        case 0xC1:
        case 0xCA:
        case 0xCF:
        case 0xD0: return ACS_BTEE;
        case 0xC5:
        case 0xCE:
        case 0xD7:
        case 0xD8: return ACS_PLUS;
        case 0xB0:
        case 0xB1:
        case 0xB2: return ACS_CKBOARD;
        case 0xDB:
        case 0xDC:
        case 0xDD:
        case 0xDE:
        case 0xDF:
        case 0xFE:
        case 0x08: return ACS_BLOCK;
        case 0x10:
        case 0x1A: return ACS_RARROW;
        case 0x11:
        case 0x1B: return ACS_LARROW;
        case 0x18:
        case 0x1E: return ACS_UARROW;
        case 0x19:
        case 0x1F: return ACS_DARROW;
        case 0x04: return ACS_DIAMOND;
        case 0x07:
        case 0xF9:
        case 0xFA: return ACS_BULLET;
        case 0x9C: return ACS_STERLING;
        case 0xE3: return ACS_PI;
        case 0xF1: return ACS_PLMINUS;
        case 0xF2: return ACS_GEQUAL;
        case 0xF3: return ACS_LEQUAL;
        case 0xF8: return ACS_DEGREE;
        default: return static_cast<unsigned char>(platform::Cp437ToAscii(byte));
    }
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

// Appends a terminfo string without its padding ("$<5>"); false when it does
// not fit.
bool AppendCapability(const char* capability)
{
    const char* text = tigetstr(const_cast<char*>(capability));
    if (!IsValidString(text))
        return true;
    for (const char* p = text; *p != '\0'; ++p) {
        if (p[0] == '$' && p[1] == '<') {
            const char* end = std::strchr(p, '>');
            if (end != nullptr) {
                p = end;
                continue;
            }
        }
        if (Rescue.Length + 1 >= sizeof Rescue.Sequence)
            return false;
        Rescue.Sequence[Rescue.Length++] = *p;
    }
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
    SendInputModes(false);
    if (ShapeChanged)
        SendCursorShape(ShapeReset);
    ShapeChanged = false;
    ShapeSent = ShapeUnknown;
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
    // COLORS and COLOR_PAIRS are known only once colours are started.
    if (!has_colors() || start_color() == ERR)
        return;
    HasColour = COLORS >= 8 && COLOR_PAIRS >= 64;
    if (!HasColour)
        return;
    FullColour = COLORS >= 16 && COLOR_PAIRS > 128;
    if (!FullColour)
        assume_default_colors(COLOR_WHITE, COLOR_BLACK);
    for (int bg = 0; bg < 8; ++bg) {
        const short background = CursesColour[static_cast<std::size_t>(bg)];
        for (int fg = 0; fg < (FullColour ? 16 : 8); ++fg) {
            const short foreground = static_cast<short>(CursesColour[static_cast<std::size_t>(fg & 7)] + (fg & 8));
            const short pair = FullColour ? static_cast<short>(1 + bg * 16 + fg) : EightColourPair(fg, bg);
            if (pair != 0)
                init_pair(pair, foreground, background);
        }
    }
}

Point NcursesScreen::Size() const
{
    return {getmaxx(stdscr), getmaxy(stdscr)};
}

void NcursesScreen::WriteCells(int x, int y, std::span<const Cell> cells)
{
    const Point size = Size();
    if (y < 0 || y >= size.Y || x < 0 || x >= size.X)
        return;
    const std::size_t count = std::min(cells.size(), static_cast<std::size_t>(size.X - x));
    if (!Unicode) {
        std::vector<chtype> narrow(count);
        for (std::size_t i = 0; i < count; ++i) {
            short pair = 0;
            const attr_t attrs = AttributesFor(cells[i].Attr, HasColour, FullColour, pair);
            narrow[i] = NarrowGlyph(cells[i].Char) | attrs | static_cast<chtype>(COLOR_PAIR(pair));
        }
        mvwaddchnstr(stdscr, y, x, narrow.data(), static_cast<int>(count));
        return;
    }
    std::vector<cchar_t> line(count);
    for (std::size_t i = 0; i < count; ++i) {
        short pair = 0;
        const attr_t attrs = AttributesFor(cells[i].Attr, HasColour, FullColour, pair);
        const wchar_t text[2] = {static_cast<wchar_t>(platform::Cp437ToUnicode(cells[i].Char)), L'\0'};
        setcchar(&line[i], text, attrs, pair, nullptr);
    }
    mvwadd_wchnstr(stdscr, y, x, line.data(), static_cast<int>(count));
}

void NcursesScreen::SetCursor(Point where, CursorShape shape)
{
    CursorPos = where;
    Shape = shape;
}

void NcursesScreen::Flush()
{
    if (Suspended)
        return;
    const int visibility = Shape == CursorShape::Hidden ? 0 : 1;
    if (visibility != ShownCursor) {
        curs_set(visibility);
        ShownCursor = visibility;
        ShapeSent = ShapeUnknown;  // the console's curs_set is its shape too
    }
    const int shape = Shape == CursorShape::Block ? ShapeBlock : ShapeNormal;
    if (visibility != 0 && shape != ShapeSent) {
        SendCursorShape(shape);
        ShapeSent = shape;
        ShapeChanged = true;
    }
    if (visibility != 0)
        wmove(stdscr, CursorPos.Y, CursorPos.X);
    wrefresh(stdscr);
}

void NcursesScreen::SendCursorShape(int shape)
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
        if (shape != ShapeReset)
            curs_set(shape == ShapeBlock ? 2 : 1);
        return;
    }
    // Se of the xterm entries is a steady block, not the shape the sysop
    // set up; 0 gives that back.
    if (shape == ShapeReset) {
        SendNow("\033[0 q");
        return;
    }
    const int code = shape == ShapeBlock ? 1 : 3;
    if (const char* set = tigetstr(const_cast<char*>("Ss")); IsValidString(set)) {
        SendNow(tiparm(set, code));
        return;
    }
    SendNow(code == 1 ? "\033[1 q" : "\033[3 q");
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
    clearok(curscr, TRUE);
    ShownCursor = -1;
    ShapeSent = ShapeUnknown;
    wrefresh(stdscr);
    KnownSize = Size();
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
    if (input.What == DecodedInput::Kind::Paste) {
        PastedTexts.push_back(std::move(input.Text));
        if (PastedTexts.size() > 4)
            PastedTexts.pop_front();
        return Event::CommandEvent(cmPasteText, &PastedTexts.back());
    }
    LastShift = input.What == DecodedInput::Kind::Key ? input.Input.Key.Shift : input.Input.Mouse.Shift;
    return input.Input;
}

}  // namespace ui
