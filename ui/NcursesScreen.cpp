#include "ui/NcursesScreen.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>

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
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/WriteAll.h"
#include "ui/Commands.h"
#include "ui/Cp437.h"
#include "ui/Keys.h"
#include "ui/TerminalFrame.h"

namespace ui {

namespace {

// Curses numbers the colours differently from the PC (red and blue, cyan and
// brown trade places).
constexpr std::array<short, 8> CursesColour = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                               COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// The first key code of our own for sequences bound with define_key; curses
// assigns its run-time codes just above KEY_MAX, and keeps codes in 16 bits.
constexpr int FirstOwnCode = 0x4000;
constexpr int EscDelayMs = 25;

// Scan codes of F1..F12 as plain keys and with Shift, Ctrl and Alt.
constexpr std::array<std::array<std::uint8_t, 12>, 4> FunctionScan = {{
    {0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x40, 0x41, 0x42, 0x43, 0x44, 0x85, 0x86},
    {0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5A, 0x5B, 0x5C, 0x5D, 0x87, 0x88},
    {0x5E, 0x5F, 0x60, 0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x89, 0x8A},
    {0x68, 0x69, 0x6A, 0x6B, 0x6C, 0x6D, 0x6E, 0x6F, 0x70, 0x71, 0x8B, 0x8C},
}};

// Modifier bits as xterm counts them in its sequences (the parameter less 1).
constexpr int ModShift = 1, ModAlt = 2, ModCtrl = 4;

std::uint8_t ShiftBits(int mods)
{
    std::uint8_t bits = 0;
    if (mods & ModShift)
        bits |= shift::LeftShift;
    if (mods & ModAlt)
        bits |= shift::Alt;
    if (mods & ModCtrl)
        bits |= shift::Ctrl;
    return bits;
}

KeyEvent FunctionKey(int number, int mods)
{
    const int table = (mods & ModCtrl) ? 2 : (mods & ModAlt) ? 3 : (mods & ModShift) ? 1 : 0;
    const auto scan = FunctionScan[static_cast<std::size_t>(table)][static_cast<std::size_t>(number - 1)];
    return {static_cast<std::uint16_t>(scan << 8), ShiftBits(mods)};
}

// The cursor and editing keys: the terminfo name stem, the xterm final
// character or tilde number, and the PC codes plain, with Shift, Ctrl, Alt.
struct EditingKey {
    const char* Name;
    char Final;
    int Tilde;
    std::uint16_t Plain, Shifted, Ctrl, Alt;
};

constexpr std::array<EditingKey, 10> EditingKeys = {{
    {"kLFT", 'D', 0, kbLeft, kbLeft, kbCtrlLeft, 0x9B00},
    {"kRIT", 'C', 0, kbRight, kbRight, kbCtrlRight, 0x9D00},
    {"kUP", 'A', 0, kbUp, kbUp, 0x8D00, 0x9800},
    {"kDN", 'B', 0, kbDown, kbDown, 0x9100, 0xA000},
    {"kHOM", 'H', 1, kbHome, kbHome, kbCtrlHome, 0x9700},
    {"kEND", 'F', 4, kbEnd, kbEnd, kbCtrlEnd, 0x9F00},
    {"kPRV", 0, 5, kbPgUp, kbPgUp, kbCtrlPgUp, 0x9900},
    {"kNXT", 0, 6, kbPgDn, kbPgDn, kbCtrlPgDn, 0xA100},
    {"kIC", 0, 2, kbIns, kbShiftIns, kbCtrlIns, 0xA200},
    {"kDC", 0, 3, kbDel, kbShiftDel, kbCtrlDel, 0xA300},
}};

KeyEvent EditingEvent(const EditingKey& key, int mods)
{
    const std::uint16_t code = (mods & ModCtrl)    ? key.Ctrl
                               : (mods & ModAlt)   ? key.Alt
                               : (mods & ModShift) ? key.Shifted
                                                   : key.Plain;
    return {code, ShiftBits(mods)};
}

const EditingKey& Editing(std::uint16_t plain)
{
    for (const auto& key : EditingKeys)
        if (key.Plain == plain)
            return key;
    return EditingKeys[0];
}

// The xterm tilde numbers of F5..F12 (F1..F4 use the finals P, Q, R, S).
constexpr std::array<int, 8> FunctionTilde = {15, 17, 18, 19, 20, 21, 23, 24};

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

Event KeyEventOf(KeyEvent key)
{
    return Event::KeyPress(key.KeyCode, key.Shift);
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
        BindEditingKeys();
        BindFunctionKeys();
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
    set_escdelay(EscDelayMs);
    const int previous = curs_set(0);
    InitialCursor = previous == ERR ? 1 : previous;
    ShownCursor = 0;
    // Clicks are put together by the program itself, so curses reports every
    // press and release at once.
    mouseinterval(0);
    mousemask(BUTTON1_PRESSED | BUTTON1_RELEASED | BUTTON3_PRESSED | BUTTON3_RELEASED | BUTTON1_CLICKED |
#if defined(BUTTON4_PRESSED) && defined(BUTTON5_PRESSED)
                  BUTTON4_PRESSED | BUTTON5_PRESSED |
#endif
                  BUTTON3_CLICKED | REPORT_MOUSE_POSITION | BUTTON_SHIFT | BUTTON_CTRL | BUTTON_ALT,
              nullptr);
    // xterm reports a moving mouse with a button held only in its drag mode,
    // which curses does not ask for.
    DragReporting = IsValidString(tigetstr(const_cast<char*>("kmous")));
    if (DragReporting)
        SendNow("\033[?1002h");
    // Pasted text comes bracketed, so it reaches the editor as text and not
    // as keys (a TAB in it would move the focus, a blank press a button).
    SendNow("\033[?2004h");
    Rescue.Taken = 1;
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
    SendNow("\033[?2004l");
    if (ShapeChanged)
        SendNow(CursorShapeCode(ShapeReset).c_str());
    ShapeChanged = false;
    ShapeSent = ShapeUnknown;
    if (DragReporting)
        SendNow("\033[?1002l");
    // Curses does not see the cursor codes that Flush writes: it is told
    // what the terminal shows before it gives the shell's cursor back.
    if (ShownCursor >= 0)
        curs_set(ShownCursor);
    curs_set(InitialCursor);
    ShownCursor = -1;
    def_prog_mode();
    endwin();
    std::fflush(stdout);
    ButtonsHeld = 0;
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
        fits = fits && AppendRaw("\033[?1002l\033[?1006;1000l");
    // Paste brackets off, and the cursor's own shape back where the
    // program set it by DECSCUSR (not on the Linux console).
    fits = fits && AppendRaw("\033[?2004l");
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

void NcursesScreen::SetUpColours()
{
    // The back-end writes the colours itself: the terminfo entry's numbers
    // say what the terminal has, and curses' colour pairs go unused.
    const int colours = tigetnum(const_cast<char*>("colors"));
    const int pairs = tigetnum(const_cast<char*>("pairs"));
    HasColour = has_colors() && colours >= 8 && pairs >= 64;
    FullColour = HasColour && colours >= 16 && pairs > 128;
}

void NcursesScreen::BindNamedKey(const char* capability, KeyEvent key)
{
    const char* sequence = tigetstr(const_cast<char*>(capability));
    if (!IsValidString(sequence))
        return;
    const int code = key_defined(sequence);
    if (code > 0)
        BoundKeys[code] = key;
}

int NcursesScreen::BindOwnCode(const char* sequence)
{
    const int code = FirstOwnCode + NextOwnCode;
    if (define_key(sequence, code) != OK)
        return 0;
    ++NextOwnCode;
    return code;
}

void NcursesScreen::BindSequence(const char* sequence, KeyEvent key)
{
    const int code = FirstOwnCode + NextOwnCode;
    if (define_key(sequence, code) == OK) {
        BoundKeys[code] = key;
        ++NextOwnCode;
    }
}

// Terminals send the same key in several forms, and terminfo names only one
// of them; each form a common terminal sends is bound here.
void NcursesScreen::BindEditingKeys()
{
    char sequence[32];
    for (const auto& key : EditingKeys) {
        // terminfo's names for the modified forms: kLFT (Shift), kLFT3 (Alt), kLFT5 (Ctrl) ...
        BindNamedKey(key.Name, EditingEvent(key, ModShift));
        for (int param = 2; param <= 8; ++param) {
            std::snprintf(sequence, sizeof sequence, "%s%d", key.Name, param);
            BindNamedKey(sequence, EditingEvent(key, param - 1));
        }
    }
    for (const auto& key : EditingKeys) {
        for (int param = 2; param <= 8; ++param) {
            if (key.Final != 0) {
                std::snprintf(sequence, sizeof sequence, "\033[1;%d%c", param, key.Final);
                BindSequence(sequence, EditingEvent(key, param - 1));
            }
            if (key.Tilde != 0) {
                std::snprintf(sequence, sizeof sequence, "\033[%d;%d~", key.Tilde, param);
                BindSequence(sequence, EditingEvent(key, param - 1));
            }
        }
        if (key.Final != 0) {
            std::snprintf(sequence, sizeof sequence, "\033[%c", key.Final);
            BindSequence(sequence, EditingEvent(key, 0));
            std::snprintf(sequence, sizeof sequence, "\033O%c", key.Final);
            BindSequence(sequence, EditingEvent(key, 0));
        }
        if (key.Tilde != 0) {
            std::snprintf(sequence, sizeof sequence, "\033[%d~", key.Tilde);
            BindSequence(sequence, EditingEvent(key, 0));
        }
    }
    // VT220 and rxvt forms of Home and End, rxvt's modified arrows.
    PasteBeginCode = BindOwnCode("\033[200~");
    PasteEndCode = BindOwnCode("\033[201~");
    // Ctrl-Tab where the terminal reports it (xterm's modifyOtherKeys, the CSI u form).
    BindSequence("\033[27;5;9~", KeyEvent{kbCtrlTab, shift::Ctrl});
    BindSequence("\033[9;5u", KeyEvent{kbCtrlTab, shift::Ctrl});
    BindSequence("\033[7~", EditingEvent(Editing(kbHome), 0));
    BindSequence("\033[8~", EditingEvent(Editing(kbEnd), 0));
    const char* rxvtArrows = "ABCD";
    const std::uint16_t arrows[] = {kbUp, kbDown, kbRight, kbLeft};
    for (int i = 0; i < 4; ++i) {
        std::snprintf(sequence, sizeof sequence, "\033[%c", rxvtArrows[i] + ('a' - 'A'));
        BindSequence(sequence, EditingEvent(Editing(arrows[i]), ModShift));
        std::snprintf(sequence, sizeof sequence, "\033O%c", rxvtArrows[i] + ('a' - 'A'));
        BindSequence(sequence, EditingEvent(Editing(arrows[i]), ModCtrl));
    }
}

// Function keys: xterm's modified forms, and the plain forms of rxvt and the
// Linux console.
void NcursesScreen::BindFunctionKeys()
{
    char sequence[32];
    for (int n = 1; n <= 12; ++n) {
        for (int param = 2; param <= 8; ++param) {
            if (n <= 4)
                std::snprintf(sequence, sizeof sequence, "\033[1;%d%c", param, 'P' + (n - 1));
            else
                std::snprintf(sequence, sizeof sequence, "\033[%d;%d~", FunctionTilde[static_cast<std::size_t>(n - 5)],
                              param);
            BindSequence(sequence, FunctionKey(n, param - 1));
        }
        if (n <= 4) {
            std::snprintf(sequence, sizeof sequence, "\033O%c", 'P' + (n - 1));
            BindSequence(sequence, FunctionKey(n, 0));
            std::snprintf(sequence, sizeof sequence, "\033[%d~", 10 + n);
            BindSequence(sequence, FunctionKey(n, 0));
        }
        if (n <= 5) {
            std::snprintf(sequence, sizeof sequence, "\033[[%c", 'A' + (n - 1));
            BindSequence(sequence, FunctionKey(n, 0));
        }
    }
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
    Frame->Forget();
    if (DragReporting)
        SendNow("\033[?1002h");
    SendNow("\033[?2004h");
    Rescue.Taken = 1;
}

std::optional<Event> NcursesScreen::NextEvent(int timeoutMs)
{
    if (Pending.empty()) {
        using Clock = std::chrono::steady_clock;
        const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            int left = timeoutMs;
            if (timeoutMs >= 0)
                left = static_cast<int>(std::max<long long>(
                    0, std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count()));
            bool gotInput = false;
            if (std::optional<Event> event = ReadOne(left, gotInput)) {
                Pending.push_front(*event);
                break;
            }
            // Input that stands for no key (a character code page 437
            // lacks, an unknown sequence) is passed over.
            if (!gotInput || (timeoutMs >= 0 && Clock::now() >= deadline))
                return std::nullopt;
        }
    }
    Event event = Pending.front();
    Pending.pop_front();
    if (event.What == EventKind::KeyDown)
        LastShift = event.Key.Shift;
    else if (event.Is(EventKind::Mouse))
        LastShift = event.Mouse.Shift;
    return event;
}

std::optional<Event> NcursesScreen::ReadOne(int timeoutMs, bool& gotInput)
{
    wtimeout(stdscr, timeoutMs);
    wint_t ch = 0;
    const int result = wget_wch(stdscr, &ch);
    if (result == ERR)
        return std::nullopt;
    gotInput = true;
    if (result == KEY_CODE_YES)
        return DecodeKeyCode(static_cast<int>(ch));
    if (ch == 27)
        return DecodeAltPrefixed();
    return DecodeCharacter(static_cast<std::uint32_t>(ch));
}

std::optional<Event> NcursesScreen::DecodeCharacter(std::uint32_t ch)
{
    switch (ch) {
        case 0: return Event::KeyPress(kbNoKey, shift::Ctrl);  // Ctrl-Space
        case 8: return Event::KeyPress(kbCtrlH, shift::Ctrl);  // also Ctrl-Backspace
        case 9: return Event::KeyPress(kbTab);
        case 13: return Event::KeyPress(kbEnter);
        case 28: return Event::KeyPress(0x2B1C, shift::Ctrl);
        case 29: return Event::KeyPress(0x1B1D, shift::Ctrl);
        case 30: return Event::KeyPress(0x071E, shift::Ctrl);
        case 31: return Event::KeyPress(0x0C1F, shift::Ctrl);
        case 127: return Event::KeyPress(kbBack);
        default: break;
    }
    if (ch < 32)
        return Event::KeyPress(static_cast<std::uint16_t>(ch), shift::Ctrl);
    if (ch < 127) {
        const char c = static_cast<char>(ch);
        const std::uint8_t bits = (c >= 'A' && c <= 'Z') ? shift::LeftShift : 0;
        return Event::KeyPress(static_cast<std::uint16_t>((ScanCodeFor(c) << 8) | ch), bits);
    }
    // A typed glyph of a control byte would read as a Ctrl key, so only the
    // printable bytes are taken.
    const std::optional<std::uint8_t> byte = UnicodeToCp437(static_cast<char32_t>(ch));
    if (!byte || *byte < 0x20 || *byte == 0x7F)
        return std::nullopt;
    return Event::KeyPress(*byte);
}

std::optional<Event> NcursesScreen::DecodeKeyCode(int code)
{
    switch (code) {
        case KEY_UP: return Event::KeyPress(kbUp);
        case KEY_DOWN: return Event::KeyPress(kbDown);
        case KEY_LEFT: return Event::KeyPress(kbLeft);
        case KEY_RIGHT: return Event::KeyPress(kbRight);
        case KEY_HOME:
        case KEY_A1:
        case KEY_FIND: return Event::KeyPress(kbHome);
        case KEY_END:
        case KEY_C1:
        case KEY_SELECT: return Event::KeyPress(kbEnd);
        case KEY_PPAGE:
        case KEY_A3: return Event::KeyPress(kbPgUp);
        case KEY_NPAGE:
        case KEY_C3: return Event::KeyPress(kbPgDn);
        case KEY_IC: return Event::KeyPress(kbIns);
        case KEY_DC: return Event::KeyPress(kbDel);
        case KEY_ENTER: return Event::KeyPress(kbEnter);
        case KEY_BACKSPACE: return Event::KeyPress(kbBack);
        case KEY_BTAB: return Event::KeyPress(kbShiftTab, shift::LeftShift);
        case KEY_SLEFT: return Event::KeyPress(kbLeft, shift::LeftShift);
        case KEY_SRIGHT: return Event::KeyPress(kbRight, shift::LeftShift);
        case KEY_SR: return Event::KeyPress(kbUp, shift::LeftShift);
        case KEY_SF: return Event::KeyPress(kbDown, shift::LeftShift);
        case KEY_SHOME: return Event::KeyPress(kbHome, shift::LeftShift);
        case KEY_SEND: return Event::KeyPress(kbEnd, shift::LeftShift);
        case KEY_SPREVIOUS: return Event::KeyPress(kbPgUp, shift::LeftShift);
        case KEY_SNEXT: return Event::KeyPress(kbPgDn, shift::LeftShift);
        case KEY_SIC: return Event::KeyPress(kbShiftIns, shift::LeftShift);
        case KEY_SDC: return Event::KeyPress(kbShiftDel, shift::LeftShift);
        case KEY_MOUSE: return DecodeMouse();
        case KEY_RESIZE: {
            Event event;
            event.What = EventKind::Resize;
            return event;
        }
        default: break;
    }
    if (code > KEY_F0 && code <= KEY_F(60)) {
        // xterm numbers the modified function keys on: Shift-Fn is F(12+n),
        // Ctrl-Fn F(24+n), Ctrl-Shift-Fn F(36+n), Alt-Fn F(48+n).
        static constexpr std::array<int, 5> Mods = {0, ModShift, ModCtrl, ModCtrl | ModShift, ModAlt};
        const int n = code - KEY_F0 - 1;
        return KeyEventOf(FunctionKey(n % 12 + 1, Mods[static_cast<std::size_t>(n / 12)]));
    }
    if (code == PasteBeginCode && PasteBeginCode != 0)
        return ReadPaste();
    if (const auto it = BoundKeys.find(code); it != BoundKeys.end())
        return KeyEventOf(it->second);
    return std::nullopt;
}

std::optional<Event> NcursesScreen::ReadPaste()
{
    // Everything up to the closing bracket is text. A terminal that never
    // closes it (the connection broke) ends the paste after a quiet second.
    PastedText.clear();
    for (;;) {
        wtimeout(stdscr, 1000);
        wint_t ch = 0;
        const int result = wget_wch(stdscr, &ch);
        if (result == ERR || (result == KEY_CODE_YES && static_cast<int>(ch) == PasteEndCode))
            break;
        if (result == KEY_CODE_YES) {
            if (static_cast<int>(ch) == KEY_ENTER)
                PastedText.push_back('\r');
            continue;
        }
        if (ch == '\r' || ch == '\n' || ch == '\t') {
            PastedText.push_back(static_cast<char>(ch));
        } else if (ch >= 0x20 && ch != 0x7F) {
            if (const std::optional<std::uint8_t> byte = UnicodeToCp437(static_cast<char32_t>(ch));
                byte && *byte >= 0x20)
                PastedText.push_back(static_cast<char>(*byte));
        }
    }
    return Event::CommandEvent(cmPasteText, &PastedText);
}

// Alt arrives as an Escape in front of the key; an Escape with nothing after
// it within the escape delay is the Escape key itself.
std::optional<Event> NcursesScreen::DecodeAltPrefixed()
{
    wtimeout(stdscr, 0);
    wint_t ch = 0;
    const int result = wget_wch(stdscr, &ch);
    const Event escape = Event::KeyPress(kbEsc);
    if (result == ERR)
        return escape;
    if (result == OK && ch == 27) {
        Pending.push_back(escape);
        return escape;
    }
    if (result == OK && ch == '\t')
        return Event::KeyPress(kbAltTab, shift::Alt);
    if (result == OK && ch < 128) {
        const std::uint16_t alt = AltKeyFor(static_cast<char>(ch));
        if (alt != 0)
            return Event::KeyPress(alt, shift::Alt);
    }
    std::optional<Event> next =
        result == KEY_CODE_YES ? DecodeKeyCode(static_cast<int>(ch)) : DecodeCharacter(static_cast<std::uint32_t>(ch));
    if (!next)
        return escape;
    if (next->What == EventKind::KeyDown) {
        for (int n = 1; n <= 12; ++n)
            if (next->Key == FunctionKey(n, 0))
                return KeyEventOf(FunctionKey(n, ModAlt));
        if (next->Key.CharCode() == 0) {
            next->Key.Shift |= shift::Alt;
            return next;
        }
    }
    Pending.push_back(*next);
    return escape;
}

std::optional<Event> NcursesScreen::DecodeMouse()
{
    MEVENT me{};
    if (getmouse(&me) != OK)
        return std::nullopt;
    const Point where{me.x, me.y};
    std::uint8_t mods = 0;
    if (me.bstate & BUTTON_SHIFT)
        mods |= shift::LeftShift;
    if (me.bstate & BUTTON_CTRL)
        mods |= shift::Ctrl;
    if (me.bstate & BUTTON_ALT)
        mods |= shift::Alt;
    auto make = [&](EventKind kind, std::uint8_t buttons) {
        Event event = Event::MouseAt(kind, where, buttons);
        event.Mouse.Shift = mods;
        return event;
    };
#if defined(BUTTON4_PRESSED) && defined(BUTTON5_PRESSED)
    if (me.bstate & BUTTON4_PRESSED)
        return make(EventKind::MouseWheel, button::WheelUp);
    if (me.bstate & BUTTON5_PRESSED)
        return make(EventKind::MouseWheel, button::WheelDown);
#endif
    const std::uint8_t clicked =
        ((me.bstate & BUTTON1_CLICKED) ? button::Left : 0) | ((me.bstate & BUTTON3_CLICKED) ? button::Right : 0);
    if (clicked != 0) {
        Pending.push_back(make(EventKind::MouseUp, 0));
        return make(EventKind::MouseDown, clicked);
    }
    const std::uint8_t pressed =
        ((me.bstate & BUTTON1_PRESSED) ? button::Left : 0) | ((me.bstate & BUTTON3_PRESSED) ? button::Right : 0);
    if (pressed != 0) {
        ButtonsHeld |= pressed;
        return make(EventKind::MouseDown, ButtonsHeld);
    }
    const std::uint8_t released =
        ((me.bstate & BUTTON1_RELEASED) ? button::Left : 0) | ((me.bstate & BUTTON3_RELEASED) ? button::Right : 0);
    if (released != 0) {
        ButtonsHeld = static_cast<std::uint8_t>(ButtonsHeld & ~released);
        return make(EventKind::MouseUp, ButtonsHeld);
    }
    if (me.bstate & REPORT_MOUSE_POSITION)
        return make(EventKind::MouseMove, ButtonsHeld);
    return std::nullopt;  // other buttons
}

}  // namespace ui
