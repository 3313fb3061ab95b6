#include "app/RuntimeErrorReport.h"

#include <dlfcn.h>
#include <signal.h>
#include <sys/mman.h>
#include <ucontext.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ios>
#include <new>
#include <utility>
#include <vector>

#include "archive/ArchiveIoError.h"
#include "platform/Environment.h"
#include "platform/TextReader.h"
#include "platform/WriteAll.h"
#include "ui/Geometry.h"
#include "ui/MessageBox.h"
#include "ui/Program.h"
#include "ui/ScreenBackend.h"

namespace app {

namespace {

constexpr std::string_view UnknownErrorText = "An unknown Runtime error has occurred";
constexpr std::string_view ReservedText = "Reserved";
constexpr std::size_t MaxMessage = 255;

struct CodeText {
    int Code;
    std::string_view Text;
};

// Codes 14, 37, 39 to 49, 73 to 79 and 81 are "Reserved" and not listed here.
constexpr CodeText ErrorTexts[] = {
    {0, "No error"},
    {1, "Invalid function"},
    {2, "File not found"},
    {3, "Path not found"},
    {4, "Too many open files"},
    {5, "File access denied"},
    {6, "Invalid file handle"},
    {7, "Memory control blocks destroyed"},
    {8, "Insufficient memory"},
    {9, "Invalid memory block address"},
    {10, "Invalid environment"},
    {11, "Invalid format"},
    {12, "Invalid file access code"},
    {13, "Invalid data"},
    {15, "Invalid drive"},
    {16, "Cannot to remove current directory"},
    {17, "Cannot rename across drives"},
    {18, "No more files"},
    {19, "Disk write-protected"},
    {20, "Unknown unit"},
    {21, "Drive not ready"},
    {22, "Unknown command"},
    {23, "CRC error"},
    {24, "Bad request structure length"},
    {25, "Seek error"},
    {26, "Unknown media type"},
    {27, "Sector not found"},
    {28, "Out of paper"},
    {29, "Write fault"},
    {30, "Read fault"},
    {31, "General failure"},
    {32, "Sharing violation"},
    {33, "Lock violation"},
    {34, "Invalid disk change"},
    {35, "FCB unavailable"},
    {36, "Sharing buffer overflow"},
    {38, "Unable to complete file operation"},
    {50, "Network request not supported"},
    {51, "Remote computer not listening"},
    {52, "Duplicate name on network"},
    {53, "Network name not found"},
    {54, "Network busy"},
    {55, "Network adapter error (netwerk device no longer exists)"},
    {56, "Net BIOS command limit exceeded"},
    {57, "Network adapter error"},
    {58, "Incorrect network response"},
    {59, "Unexpected network error"},
    {60, "Incompatible remote adapter"},
    {61, "Print queue full"},
    {62, "Not enough space for print file"},
    {63, "Print file deleted"},
    {64, "Network name deleted"},
    {65, "Access denied"},
    {66, "Network device type incorrect"},
    {67, "Network name not found"},
    {68, "Network name limit exceeded"},
    {69, "Net BIOS session limit exceeded"},
    {70, "Temporarily paused"},
    {71, "Network request not accepted"},
    {72, "Print or disk redirection is paused"},
    {80, "File exists"},
    {82, "Cannot make directory entry"},
    {83, "Fail on INT 24"},
    {84, "Too many redirections"},
    {85, "Duplicate redirection"},
    {86, "Invalid password"},
    {87, "Invalid parameter"},
    {88, "Network data fault"},
    {89, "Function Not Supported by Network"},
    {90, "Required System Component not Installed"},
    {100, "Disk Read Error"},
    {101, "Disk Write Error"},
    {102, "File Not Assigned"},
    {103, "File Not Open"},
    {104, "File Not Open for Input"},
    {105, "File Not Open for Output"},
    {106, "Invalid Numeric Format"},
    {150, "Disk is Write-Protected"},
    {151, "Unknown Unit"},
    {152, "Drive Not Ready"},
    {153, "Unknown Command"},
    {154, "CRC error in Data"},
    {155, "Bad Drive Request Structure Length"},
    {156, "Disk Seek Error"},
    {157, "Unknown Media Type"},
    {158, "Sector Not Found"},
    {159, "Printer out of Paper"},
    {160, "Device Write Fault"},
    {161, "Device Read Fault"},
    {162, "Hardware Failure"},
    {200, "Division by zero"},
    {201, "Range check error"},
    {202, "Stack overflow error"},
    {203, "Heap overflow error"},
    {204, "Invalid pointer operation"},
    {205, "Floating point overflow"},
    {206, "Floating point underflow"},
    {207, "Invalid floating point operation"},
    {208, "Overlay manager not installed"},
    {209, "Overlay file read error"},
    {210, "Object not initialized"},
    {211, "Call to abstract method"},
    {212, "Stream registration error"},
    {213, "Collection index out of range"},
    {214, "Collection overflow error"},
    {215, "Arithmetic overflow error"},
    {216, "Internal error"},
};

constexpr std::array<std::string_view, 14> ClassTexts{
    "",
    "Out of resource",
    "Temporary situation",
    "Authorization",
    "Internal",
    "Hardware failure",
    "System failure",
    "Application program error",
    "Not found",
    "Bad format",
    "Locked",
    "Media",
    "Already exists",
    "Unknown",
};

constexpr std::array<std::string_view, 8> ActionTexts{
    "",
    "Retry",
    "Delay then retry",
    "Reconsider user input",
    "Abort with cleanup",
    "Immediate exit without cleanup",
    "Ignore",
    "Retry after action taken",
};

constexpr std::array<std::string_view, 6> LocusTexts{
    "", "Unknown", "Block device", "Network", "Serial device", "Memory",
};

bool IsReservedCode(int code)
{
    return code == 14 || code == 37 || (code >= 39 && code <= 49) || (code >= 73 && code <= 79) || code == 81;
}

template <std::size_t N>
std::string_view TextAt(const std::array<std::string_view, N>& table, std::uint8_t index)
{
    return index < table.size() ? table[index] : std::string_view();
}

void AppendCut(std::string& message, std::string_view piece)
{
    if (message.size() < MaxMessage)
        message.append(piece.substr(0, MaxMessage - message.size()));
}

}  // namespace

std::string_view RuntimeErrorText(int code)
{
    if (IsReservedCode(code))
        return ReservedText;
    for (const CodeText& entry : ErrorTexts)
        if (entry.Code == code)
            return entry.Text;
    return UnknownErrorText;
}

std::string_view ErrorClassText(std::uint8_t errorClass)
{
    return TextAt(ClassTexts, errorClass);
}

std::string_view ErrorActionText(std::uint8_t action)
{
    return TextAt(ActionTexts, action);
}

std::string_view ErrorLocusText(std::uint8_t locus)
{
    return TextAt(LocusTexts, locus);
}

std::string Hex4(std::uint16_t value)
{
    constexpr std::string_view Digits = "0123456789ABCDEF";
    std::string text(4, '0');
    for (int i = 3; i >= 0; --i) {
        text[static_cast<std::size_t>(i)] = Digits[value & 0xF];
        value = static_cast<std::uint16_t>(value >> 4);
    }
    return text;
}

std::string BuildRuntimeErrorMessage(const FatalError& fault, const platform::ExtendedError& extended)
{
    std::string message;
    AppendCut(message, "Runtime Error %d occurred at $");
    AppendCut(message, Hex4(static_cast<std::uint16_t>(fault.Address >> 16)));
    AppendCut(message, ":");
    AppendCut(message, Hex4(static_cast<std::uint16_t>(fault.Address & 0xFFFF)));
    AppendCut(message, "\r\r Error: ");
    AppendCut(message, RuntimeErrorText(fault.Code));
    AppendCut(message, "\r Class: ");
    AppendCut(message, ErrorClassText(extended.Class));
    AppendCut(message, "\rRemedy: ");
    AppendCut(message, ErrorActionText(extended.Action));
    AppendCut(message, "\r Locus: ");
    AppendCut(message, ErrorLocusText(extended.Locus));
    return message;
}

std::int16_t FatalErrorCodeForException(const std::exception_ptr& exception)
{
    if (!exception)
        return 216;
    try {
        std::rethrow_exception(exception);
    } catch (const std::bad_alloc&) {
        return 203;
    } catch (const std::out_of_range&) {
        return 201;
    } catch (const std::length_error&) {
        return 201;
    } catch (const FatalIoError& error) {
        return error.Writing ? 101 : 100;
    } catch (const archive::ArchiveIoError&) {
        return 100;  // the archive readers only read
    } catch (const std::ios_base::failure&) {
        return 100;
    } catch (...) {
        return 216;
    }
}

std::int16_t FatalErrorCodeForSignal(int signalNumber)
{
    return signalNumber == SIGFPE ? 200 : 216;
}

void ShowRuntimeErrorReport(ui::Program& program, const FatalError& fault, const platform::ExtendedError& extended)
{
    // The rectangle is on the screen; the box goes into the desktop, whose
    // origin lies below the menu bar.
    const ui::Group& owner = program.DialogOwner();
    const ui::Rect onScreen(15, 6, 65, 18);
    const ui::Rect bounds(owner.MakeLocal(onScreen.A), owner.MakeLocal(onScreen.B));
    ui::MessageBoxRect(program, bounds, BuildRuntimeErrorMessage(fault, extended), ui::mfError | ui::mfOKButton,
                       {static_cast<long>(fault.Code)});
}

std::string FatalExceptionMessage(const std::exception_ptr& exception)
{
    std::string detail;
    try {
        if (exception)
            std::rethrow_exception(exception);
    } catch (const ui::TerminalError& error) {
        return error.what();
    } catch (const std::exception& error) {
        detail = error.what();
    } catch (...) {
    }
    const std::int16_t code = FatalErrorCodeForException(exception);
    std::string message = "Runtime Error " + std::to_string(code) + ": " + std::string(RuntimeErrorText(code));
    if (!detail.empty())
        message += " (" + detail + ")";
    return message;
}

void ShowExceptionReport(ui::Program& program, const std::exception_ptr& exception) noexcept
{
    // The place of a throw is gone once the stack is unwound; the box shows
    // no address rather than a wrong one.
    try {
        ShowRuntimeErrorReport(program, {FatalErrorCodeForException(exception), 0}, platform::LastExtendedError());
    } catch (...) {
        // The report on standard error still follows.
    }
}

int RunGuarded(const std::function<int()>& body) noexcept
{
    try {
        return body();
    } catch (...) {
        std::string message = "karvo: ";
        try {
            message += FatalExceptionMessage(std::current_exception());
        } catch (...) {
            message += "Runtime Error 203: Heap overflow error";
        }
        message += '\n';
        platform::WriteAll(STDERR_FILENO, message.data(), message.size());
        return 1;
    }
}

namespace {

// A terminate or signal handler can reach nothing but static storage, so
// the report keeps what it needs here: how to give the terminal back, the
// executable's load address, the dispositions it replaced, and whether a
// report has started. This is the program's one piece of global state.
struct ReportState {
    void (*RestoreTerminal)() noexcept = nullptr;
    std::uintptr_t LoadAddress = 0;
    std::atomic<bool> Reporting{false};
    struct sigaction Previous[NSIG] = {};
};

ReportState Report;
static_assert(std::atomic<bool>::is_always_lock_free, "the handler may only use a lock-free flag");

// The signal handler runs here, so that a stack overflow can be reported too.
alignas(16) char AlternateStack[64 * 1024];

constexpr int FatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

std::uint32_t RelativeToProgram(std::uintptr_t address)
{
    return static_cast<std::uint32_t>(address >= Report.LoadAddress ? address - Report.LoadAddress : address);
}

std::uint32_t FaultingInstructionAddress(void* context)
{
    const auto* machine = static_cast<const ucontext_t*>(context);
#if defined(__x86_64__)
    return RelativeToProgram(static_cast<std::uintptr_t>(machine->uc_mcontext.gregs[REG_RIP]));
#elif defined(__i386__)
    return RelativeToProgram(static_cast<std::uintptr_t>(machine->uc_mcontext.gregs[REG_EIP]));
#elif defined(__aarch64__)
    return RelativeToProgram(static_cast<std::uintptr_t>(machine->uc_mcontext.pc));
#else
    static_cast<void>(machine);
    return 0;
#endif
}

// The report's text built in a fixed buffer, without allocating: a signal
// may have struck inside the allocator.
class FixedText {
public:
    void Append(std::string_view text)
    {
        const std::size_t room = sizeof Buffer - Length;
        const std::size_t count = text.size() < room ? text.size() : room;
        std::memcpy(Buffer + Length, text.data(), count);
        Length += count;
    }
    void AppendHex4(std::uint16_t value)
    {
        char digits[4];
        for (int i = 3; i >= 0; --i) {
            digits[i] = "0123456789ABCDEF"[value & 0xF];
            value = static_cast<std::uint16_t>(value >> 4);
        }
        Append(std::string_view(digits, 4));
    }
    void AppendDecimal(int value)
    {
        char digits[12];
        std::size_t at = sizeof digits;
        unsigned magnitude = value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
        do {
            digits[--at] = static_cast<char>('0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude != 0);
        if (value < 0)
            digits[--at] = '-';
        Append(std::string_view(digits + at, sizeof digits - at));
    }
    void WriteToStandardError() const { platform::WriteAll(STDERR_FILENO, Buffer, Length); }

private:
    char Buffer[512];
    std::size_t Length = 0;
};

// The report as the box shows it, one item a line, for the shell.
void WriteReport(const FatalError& fault, const platform::ExtendedError& extended)
{
    FixedText text;
    text.Append("Runtime Error ");
    text.AppendDecimal(fault.Code);
    text.Append(" occurred at $");
    text.AppendHex4(static_cast<std::uint16_t>(fault.Address >> 16));
    text.Append(":");
    text.AppendHex4(static_cast<std::uint16_t>(fault.Address & 0xFFFF));
    text.Append("\n\n Error: ");
    text.Append(RuntimeErrorText(fault.Code));
    text.Append("\n Class: ");
    text.Append(ErrorClassText(extended.Class));
    text.Append("\nRemedy: ");
    text.Append(ErrorActionText(extended.Action));
    text.Append("\n Locus: ");
    text.Append(ErrorLocusText(extended.Locus));
    text.Append("\n");
    text.WriteToStandardError();
}

// Everything here is safe in a signal handler: the terminal comes back
// through write and tcsetattr, the report goes out with write, and the
// signal is raised again under the disposition it had before, so the
// process ends as that signal would have ended it (its exit status shows
// the signal) and a debugger or sanitizer that was there still sees it. A
// second fault while reporting skips the report.
void OnFatalSignal(int signalNumber, siginfo_t*, void* context)
{
    if (!Report.Reporting.exchange(true)) {
        if (Report.RestoreTerminal != nullptr)
            Report.RestoreTerminal();
        WriteReport({FatalErrorCodeForSignal(signalNumber), FaultingInstructionAddress(context)},
                    platform::LastExtendedError());
    }
    sigaction(signalNumber, &Report.Previous[signalNumber], nullptr);
    // Delivered once this handler returns (the signal is blocked until
    // then); a fault's instruction also faults again.
    raise(signalNumber);
}

// Only reached when an exception escapes where nothing can catch it (a
// destructor, a noexcept function): main() catches all the others.
void OnTerminate()
{
    if (!Report.Reporting.exchange(true)) {
        if (Report.RestoreTerminal != nullptr)
            Report.RestoreTerminal();
        WriteReport({FatalErrorCodeForException(std::current_exception()), 0}, platform::LastExtendedError());
    }
    _exit(1);
}

#ifdef KARVO_TEST_HOOKS
void ReadUnmappedMemory()
{
    void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    const volatile char* inaccessible = static_cast<const volatile char*>(page);
    static_cast<void>(*inaccessible);
}
#endif

}  // namespace

void InstallRuntimeErrorReport(void (*restoreTerminal)() noexcept)
{
    Report.RestoreTerminal = restoreTerminal;
    Dl_info info{};
    if (dladdr(&Report, &info) != 0)
        Report.LoadAddress = reinterpret_cast<std::uintptr_t>(info.dli_fbase);

    std::set_terminate(OnTerminate);

    stack_t stack{};
    stack.ss_sp = AlternateStack;
    stack.ss_size = sizeof AlternateStack;
    sigaltstack(&stack, nullptr);
    struct sigaction action {};
    action.sa_sigaction = OnFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    // While one fatal signal is reported the others wait; a fault of a
    // blocked signal ends the process at once.
    sigemptyset(&action.sa_mask);
    for (int signalNumber : FatalSignals)
        sigaddset(&action.sa_mask, signalNumber);
    for (int signalNumber : FatalSignals)
        sigaction(signalNumber, &action, &Report.Previous[signalNumber]);
}

void MaybeForceFatalError()
{
#ifdef KARVO_TEST_HOOKS
    const std::string kind = platform::GetEnv("KARVO_FORCE_FATAL");
    if (kind == "range") {
        const std::vector<int> none;
        static_cast<void>(none.at(1));
    } else if (kind == "heap") {
        throw std::bad_alloc();
    } else if (kind == "segv") {
        ReadUnmappedMemory();
    } else if (kind == "io") {
        // A real failing call, so that the report shows its extended error.
        if (!platform::TextReader::Open("KARVO-FORCED\\MISSING.TXT"))
            throw FatalIoError("forced read failure", false);
    }
#endif
}

}  // namespace app
