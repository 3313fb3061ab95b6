#include "app/RuntimeErrorReport.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <ios>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/SnapshotProgram.h"
#include "ui/Desktop.h"
#include "ui/MemoryScreen.h"
#include "ui/Program.h"
#include "ui/ScreenBackend.h"

namespace {

using app::FatalError;
using platform::ExtendedError;

TEST(RuntimeErrorReport, ErrorCodesGiveTheirTexts)
{
    const struct {
        int Code;
        std::string_view Text;
    } cases[] = {
        {0, "No error"},
        {2, "File not found"},
        {14, "Reserved"},
        {37, "Reserved"},
        {40, "Reserved"},
        {75, "Reserved"},
        {81, "Reserved"},
        {16, "Cannot to remove current directory"},
        {22, "Unknown command"},
        {53, "Network name not found"},
        {67, "Network name not found"},
        {55, "Network adapter error (netwerk device no longer exists)"},
        {90, "Required System Component not Installed"},
        {106, "Invalid Numeric Format"},
        {162, "Hardware Failure"},
        {201, "Range check error"},
        {216, "Internal error"},
        {91, "An unknown Runtime error has occurred"},
        {107, "An unknown Runtime error has occurred"},
        {163, "An unknown Runtime error has occurred"},
        {217, "An unknown Runtime error has occurred"},
        {-1, "An unknown Runtime error has occurred"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Code);
        EXPECT_EQ(app::RuntimeErrorText(c.Code), c.Text);
    }
}

TEST(RuntimeErrorReport, ExtendedErrorBytesGiveTheirTexts)
{
    // The byte values count from 1: classes run to 13, actions to 7 and loci to 5. Zero and
    // whatever lies past the end give an empty text, so a caller can append the result without
    // checking the byte first.
    EXPECT_EQ(app::ErrorClassText(1), "Out of resource");
    EXPECT_EQ(app::ErrorClassText(13), "Unknown");
    EXPECT_EQ(app::ErrorActionText(5), "Immediate exit without cleanup");
    EXPECT_EQ(app::ErrorActionText(7), "Retry after action taken");
    EXPECT_EQ(app::ErrorLocusText(2), "Block device");
    EXPECT_EQ(app::ErrorLocusText(5), "Memory");
    for (std::uint8_t beyond : {0, 14, 255})
        EXPECT_EQ(app::ErrorClassText(beyond), "");
    for (std::uint8_t beyond : {0, 8, 255})
        EXPECT_EQ(app::ErrorActionText(beyond), "");
    for (std::uint8_t beyond : {0, 6, 255})
        EXPECT_EQ(app::ErrorLocusText(beyond), "");
}

TEST(RuntimeErrorReport, Hex4GivesFourUpperCaseDigits)
{
    EXPECT_EQ(app::Hex4(0), "0000");
    EXPECT_EQ(app::Hex4(0x12), "0012");
    EXPECT_EQ(app::Hex4(0xA), "000A");
    EXPECT_EQ(app::Hex4(0xBEEF), "BEEF");
    EXPECT_EQ(app::Hex4(0xFFFF), "FFFF");
}

TEST(RuntimeErrorReport, MessageNamesCodeAddressAndExtendedError)
{
    const std::string message = app::BuildRuntimeErrorMessage({2, 0x0012000A}, ExtendedError{2, 8, 3, 2});
    EXPECT_EQ(message,
              "Runtime Error %d occurred at $0012:000A\r\r"
              " Error: File not found\r"
              " Class: Not found\r"
              "Remedy: Reconsider user input\r"
              " Locus: Block device");
}

TEST(RuntimeErrorReport, UnknownExtendedBytesLeaveBareLabels)
{
    const std::string message = app::BuildRuntimeErrorMessage({217, 0xFFFF0000}, ExtendedError{});
    EXPECT_EQ(message,
              "Runtime Error %d occurred at $FFFF:0000\r\r"
              " Error: An unknown Runtime error has occurred\r"
              " Class: \r"
              "Remedy: \r"
              " Locus: ");
}

TEST(RuntimeErrorReport, ExceptionsMapToRuntimeErrorCodes)
{
    // Some of these types derive from others, which the mapping must respect: bad_array_new_length
    // is a bad_alloc and shares 203, while ios_base::failure is a runtime_error and still needs
    // 100 instead of the general 216. The flag of FatalIoError chooses between read (100) and
    // write (101). An empty exception_ptr must not be rethrown, so it has to be recognised
    // beforehand.
    const struct {
        const char* Name;
        std::exception_ptr Exception;
        std::int16_t Code;
    } cases[] = {
        {"bad_alloc", std::make_exception_ptr(std::bad_alloc()), 203},
        {"bad_array_new_length", std::make_exception_ptr(std::bad_array_new_length()), 203},
        {"out_of_range", std::make_exception_ptr(std::out_of_range("x")), 201},
        {"length_error", std::make_exception_ptr(std::length_error("x")), 201},
        {"read", std::make_exception_ptr(app::FatalIoError("x", false)), 100},
        {"write", std::make_exception_ptr(app::FatalIoError("x", true)), 101},
        {"ios_base::failure", std::make_exception_ptr(std::ios_base::failure("x")), 100},
        {"runtime_error", std::make_exception_ptr(std::runtime_error("x")), 216},
        {"int", std::make_exception_ptr(42), 216},
        {"none", std::exception_ptr(), 216},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(app::FatalErrorCodeForException(c.Exception), c.Code);
    }
}

TEST(RuntimeErrorReport, SignalsMapToRuntimeErrorCodes)
{
    EXPECT_EQ(app::FatalErrorCodeForSignal(SIGFPE), 200);
    // These signals have no code of their own and share 216, the same code as an unknown
    // exception.
    for (int s : {SIGSEGV, SIGBUS, SIGILL, SIGABRT})
        EXPECT_EQ(app::FatalErrorCodeForSignal(s), 216);
}

using SnapshotProgram = karvo::test::FirstSnapshotProgram;

TEST(RuntimeErrorReport, BoxShowsTheCodeInItsScreenRectangle)
{
    ui::MemoryScreen screen(80, 25);
    SnapshotProgram program(screen);
    // A desktop below a menu bar row: the rectangle is still the screen's.
    auto& desk = program.Insert(std::make_unique<ui::Desktop>(ui::Rect(0, 1, 80, 24)));
    program.DeskTop = &desk;
    screen.PushIdle();
    app::ShowRuntimeErrorReport(program, {201, 0x00120ABC}, ExtendedError{2, 8, 3, 2});
    ASSERT_EQ(program.Rows.size(), 25u);

    // The frame's corners: 15,6 to 65,18 (the right and bottom edges outside).
    EXPECT_EQ(program.Rows[6][15], '\xC9');
    EXPECT_EQ(program.Rows[17][64], '\xBC');
    EXPECT_NE(program.Rows[6].find("Error"), std::string::npos) << program.Rows[6];

    const std::string first = "Runtime Error 201 occurred at $0012:0ABC";
    int row = -1;
    std::size_t column = std::string::npos;
    for (int y = 0; y < 25 && row < 0; ++y) {
        column = program.Rows[static_cast<std::size_t>(y)].find(first);
        if (column != std::string::npos)
            row = y;
    }
    ASSERT_GE(row, 0) << "the first line is not on the screen";
    EXPECT_GT(row, 6);
    EXPECT_GT(column, 15u);
    EXPECT_LT(column + first.size(), 65u);
    // An empty line follows the first; then one line per item, remedy unindented.
    EXPECT_EQ(program.Rows[static_cast<std::size_t>(row + 1)].substr(column, first.size()),
              std::string(first.size(), ' '));
    EXPECT_EQ(program.Rows[static_cast<std::size_t>(row + 2)].substr(column, 26), " Error: Range check error ");
    EXPECT_EQ(program.Rows[static_cast<std::size_t>(row + 3)].substr(column, 19), " Class: Not found  ");
    EXPECT_EQ(program.Rows[static_cast<std::size_t>(row + 4)].substr(column, 29), "Remedy: Reconsider user input");
    EXPECT_EQ(program.Rows[static_cast<std::size_t>(row + 5)].substr(column, 20), " Locus: Block device");
}

// What the report's terminal restoring does in these tests: a mark on
// standard error, written as a signal handler may.
void MarkRestored() noexcept
{
    constexpr char Mark[] = "terminal given back\n";
    static_cast<void>(::write(STDERR_FILENO, Mark, sizeof Mark - 1));
}

// The death tests install the report as main() does, on the signal's
// default disposition (a sanitizer may have put its own there).
void WithReportInstalled(int signalNumber, void (*fault)())
{
    // The reset has to come before the install, because the report passes the signal on to the
    // handler it finds in place. The exit with 0 is reached only if the fault returns, so a fault
    // that does nothing cannot look like a reported one.
    std::signal(signalNumber, SIG_DFL);
    app::InstallRuntimeErrorReport(MarkRestored);
    fault();
    std::exit(0);
}

// The out_of_range from at() cannot leave a noexcept function, so the runtime calls
// std::terminate. Without noexcept the test framework could catch the exception first.
void UncaughtRangeError() noexcept
{
    const std::vector<int> none;
    static_cast<void>(none.at(3));
}

TEST(RuntimeErrorReportDeathTest, FatalSignalGivesTheTerminalBackReportsAndEndsByTheSignal)
{
    EXPECT_EXIT(WithReportInstalled(SIGFPE, [] { std::raise(SIGFPE); }), testing::KilledBySignal(SIGFPE),
                "^terminal given back\nRuntime Error 200 occurred at \\$[0-9A-F]{4}:[0-9A-F]{4}\n\n"
                " Error: Division by zero\n Class: .*\nRemedy: .*\n Locus: .*\n$");
}

// A handler that was there before (a debugger's, a sanitizer's) still gets
// the signal after the report.
void PreviousHandler(int)
{
    constexpr char Mark[] = "previous handler\n";
    static_cast<void>(::write(STDERR_FILENO, Mark, sizeof Mark - 1));
    ::_exit(7);
}

TEST(RuntimeErrorReportDeathTest, FatalSignalReachesTheHandlerBefore)
{
    // WithReportInstalled is not used here, as it would put back the default disposition and lose
    // the handler this test is about.
    const auto chained = [] {
        std::signal(SIGBUS, PreviousHandler);
        app::InstallRuntimeErrorReport(MarkRestored);
        std::raise(SIGBUS);
        std::exit(0);
    };
    EXPECT_EXIT(chained(), testing::ExitedWithCode(7), "Error: Internal error\n(.|\n)*previous handler\n$");
}

TEST(RuntimeErrorReportDeathTest, ExceptionReachingTerminateEndsWithStatusOne)
{
    EXPECT_EXIT(WithReportInstalled(SIGABRT, UncaughtRangeError), testing::ExitedWithCode(1),
                "^terminal given back\nRuntime Error 201 occurred at \\$0000:0000\n\n Error: Range check error");
}

TEST(RuntimeErrorReportDeathTest, NormalEndShowsNothing)
{
    EXPECT_EXIT(WithReportInstalled(SIGSEGV, [] {}), testing::ExitedWithCode(0), "^$");
}

// Whatever escapes the program's run becomes one line on standard error
// and status 1.
TEST(RuntimeErrorReport, RunGuardedTurnsEveryExceptionIntoALineAndStatusOne)
{
    // A TerminalError shows just its own message. Other exceptions show code and text, with what()
    // in parentheses when there is one; a thrown int has none, so the parentheses are missing too.
    const struct {
        const char* Name;
        std::function<int()> Body;
        int Status;
        std::string Error;
    } cases[] = {
        {"normal end", [] { return 0; }, 0, ""},
        {"bad terminal", []() -> int { throw ui::TerminalError("cannot use terminal type 'bogus'"); }, 1,
         "karvo: cannot use terminal type 'bogus'\n"},
        {"range", []() -> int { throw std::out_of_range("vector index"); }, 1,
         "karvo: Runtime Error 201: Range check error (vector index)\n"},
        {"write", []() -> int { throw app::FatalIoError("KARVO.ARC", true); }, 1,
         "karvo: Runtime Error 101: Disk Write Error (KARVO.ARC)\n"},
        {"not an exception", []() -> int { throw 42; }, 1, "karvo: Runtime Error 216: Internal error\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Only one capture of standard error can be open at a time, so each case must fetch its
        // text before the next case starts.
        testing::internal::CaptureStderr();
        const int status = app::RunGuarded(c.Body);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.Error);
        EXPECT_EQ(status, c.Status);
    }
}

TEST(RuntimeErrorReport, NoForcedErrorWithoutTheSwitch)
{
    ::unsetenv("KARVO_FORCE_FATAL");
    EXPECT_NO_THROW(app::MaybeForceFatalError());
    ::setenv("KARVO_FORCE_FATAL", "unknown", 1);
    // A word that names no known error is ignored just like a missing variable.
    EXPECT_NO_THROW(app::MaybeForceFatalError());
    ::unsetenv("KARVO_FORCE_FATAL");
}

#ifdef KARVO_TEST_HOOKS
TEST(RuntimeErrorReportDeathTest, ForcedFatalErrorsEndWithNonZeroStatus)
{
    // The variable is set in the child process of the death test, so the parent's environment
    // stays unchanged and needs no cleaning up.
    const auto forced = [](const char* kind) {
        ::setenv("KARVO_FORCE_FATAL", kind, 1);
        std::exit(app::RunGuarded([] {
            app::MaybeForceFatalError();
            return 0;
        }));
    };
    EXPECT_EXIT(forced("range"), testing::ExitedWithCode(1), "Range check error");
    EXPECT_EXIT(forced("heap"), testing::ExitedWithCode(1), "Heap overflow error");
    EXPECT_EXIT(forced("io"), testing::ExitedWithCode(1), "Runtime Error 100: Disk Read Error");
    // A segmentation fault is a signal and not an exception, so RunGuarded cannot catch it; this
    // case needs the installed report instead.
    EXPECT_EXIT(
        {
            ::setenv("KARVO_FORCE_FATAL", "segv", 1);
            WithReportInstalled(SIGSEGV, [] { app::MaybeForceFatalError(); });
        },
        testing::KilledBySignal(SIGSEGV), "Error: Internal error");
}
#endif

}  // namespace
