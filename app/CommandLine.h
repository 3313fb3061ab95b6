#pragma once

#include <chrono>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/NightlyCheck.h"

namespace app {

// What the command line asks for. Everything but Edit is done without a
// terminal, before the screen is taken over.
enum class StartAction { Edit, Help, Version, Check, Refused };

struct CommandLine {
    StartAction Action = StartAction::Edit;
    std::vector<std::string> Lists;  // Edit: the lists to open, in order
    std::vector<std::string> Areas;  // Check: the areas named, none for all
    std::string Refusal;             // Refused: what was wrong
    bool operator==(const CommandLine&) const = default;
};

// Reads the arguments after the program name. "--" ends the options, so a
// list whose name begins with "-" can still be given.
CommandLine ParseCommandLine(std::span<const std::string_view> arguments);
CommandLine ParseCommandLine(int argc, char** argv);

// The usage that --help prints: options, settings and the keys in brief.
std::string UsageText();
std::string VersionText();

// Progress of a long check, on standard error when that is a terminal (a
// check run by cron mails only its report): shown only once the check has
// taken `delay`, and wiped when it ends, so a quick check in a terminal
// looks like one in cron.
class CheckProgressLine {
public:
    CheckProgressLine(std::ostream& err, bool terminal,
                      std::chrono::milliseconds delay = std::chrono::milliseconds(500));
    ~CheckProgressLine();
    CheckProgressLine(const CheckProgressLine&) = delete;
    CheckProgressLine& operator=(const CheckProgressLine&) = delete;
    // What RunCheck is given: nothing at all when not on a terminal.
    CheckProgress Callback();

private:
    std::ostream& Err;
    bool Terminal;
    std::chrono::milliseconds Delay;
    std::chrono::steady_clock::time_point Start = std::chrono::steady_clock::now();
    bool Shown = false;
};

// Does what needs no terminal (help, version, a refused option, the check)
// and gives the exit status; nothing when the editor is to start.
std::optional<int> RunWithoutTerminal(const CommandLine& commandLine, std::ostream& out, std::ostream& err);

}  // namespace app
