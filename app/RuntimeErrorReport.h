#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/ExtendedError.h"

namespace ui {
class Program;
}

namespace app {

// The report shown when the program stops on a fatal run-time error: the
// error number, the place of the fault, a text for the number and the
// extended error information of the last failing system call. An exception
// is caught in main() and shown in a box before the terminal is given back;
// a fatal signal is reported on standard error only, by a handler that
// keeps to what is safe there. Installed once by main(); a normal end shows
// nothing.

// A fatal error: the run-time error code and the place of the fault as a
// 32-bit code offset (shown as two groups of four hex digits, like the
// segment and offset of a real-mode address).
struct FatalError {
    std::int16_t Code = 0;
    std::uint32_t Address = 0;
    bool operator==(const FatalError&) const = default;
};

// Thrown by the program's own code for a file error it cannot go on after;
// an uncaught one ends the program with 100 (read) or 101 (write).
class FatalIoError : public std::runtime_error {
public:
    FatalIoError(const std::string& what, bool writing) : std::runtime_error(what), Writing(writing) {}
    bool Writing;
};

// The text of a run-time error code; codes without one give the unknown-error text.
std::string_view RuntimeErrorText(int code);
// The texts of the extended error's class, suggested action and locus bytes
// ("" for a value without one).
std::string_view ErrorClassText(std::uint8_t errorClass);
std::string_view ErrorActionText(std::uint8_t action);
std::string_view ErrorLocusText(std::uint8_t locus);

// Four upper-case hex digits, most significant first.
std::string Hex4(std::uint16_t value);

// The report's text, with "%d" standing for the error code (the message box
// formats it); at most 255 characters, lines separated by "\r".
std::string BuildRuntimeErrorMessage(const FatalError& fault, const platform::ExtendedError& extended);

// The run-time error code for an exception that nothing caught, and for a
// fatal signal:
//   std::bad_alloc 203, std::out_of_range and std::length_error 201,
//   FatalIoError 100 / 101, std::ios_base::failure 100 (a stream does not
//   say whether it was reading or writing), any other exception 216;
//   SIGFPE 200, SIGSEGV, SIGBUS, SIGILL and SIGABRT 216.
std::int16_t FatalErrorCodeForException(const std::exception_ptr& exception);
std::int16_t FatalErrorCodeForSignal(int signalNumber);

// Shows the report in an error box with an OK button in the rectangle
// 15,6 to 65,18, with the code in place of "%d".
void ShowRuntimeErrorReport(ui::Program& program, const FatalError& fault, const platform::ExtendedError& extended);

// The line a caught exception gives on standard error: a terminal that
// cannot be driven says why ("cannot use terminal type 'bogus'"); any other
// exception gives its run-time error code and text, with its own words in
// brackets ("Runtime Error 201: Range check error (vector::_M_range_check...)").
std::string FatalExceptionMessage(const std::exception_ptr& exception);

// For a catch block while the program and its screen still stand: shows the
// exception's report in its box. A box that cannot be shown is skipped.
void ShowExceptionReport(ui::Program& program, const std::exception_ptr& exception) noexcept;

// Runs body and gives its result. An exception that escapes it (its screen
// session, built inside, has given the terminal back by then) ends the run:
// "karvo: " and FatalExceptionMessage go to standard error, and the result
// is 1.
int RunGuarded(const std::function<int()>& body) noexcept;

// Makes the fatal signals (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) and an
// exception that reaches std::terminate give the terminal back (through
// restoreTerminal, which must be safe in a signal handler), write the
// report to standard error and end the process: a signal is raised again
// under the disposition it had before, so the exit status shows it; a
// terminate ends with status 1.
void InstallRuntimeErrorReport(void (*restoreTerminal)() noexcept);

// In a build with KARVO_TEST_HOOKS, the environment variable
// KARVO_FORCE_FATAL=range|heap|segv|io raises that fatal error; otherwise
// this does nothing.
void MaybeForceFatalError();

}  // namespace app
