#pragma once

#include <chrono>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/NightlyReport.h"
#include "app/Settings.h"

namespace app {

// What the command line asks for. Everything but Edit is done without a
// terminal, before the screen is taken over.
enum class StartAction { Edit, Help, Version, Check, AddNew, Dupes, ListAreas, Refused };

struct CommandLine {
    StartAction Action = StartAction::Edit;
    std::vector<std::string> Lists;  // Edit: the lists to open, in order
    std::vector<std::string> Areas;  // the nightly jobs: the areas named, none for all
    std::string Refusal;             // Refused: what was wrong
    std::string ConfigFile;          // --config FILE: the settings file to read instead of the usual ones
    std::string Charset;             // --charset: how the report writes names ("" for the setting or the locale)
    bool Verbose = false;            // -v
    bool DryRun = false;             // --dry-run
    bool operator==(const CommandLine&) const = default;
};

// Reads the arguments after the program name. "--" ends the options, so a
// list whose name begins with "-" can still be given. --help wins wherever
// it stands, then --version; anything else amiss refuses the line.
CommandLine ParseCommandLine(std::span<const std::string_view> arguments);
CommandLine ParseCommandLine(int argc, char** argv);

// The usage that --help prints: options, settings and the keys in brief.
std::string UsageText();
std::string VersionText();

// Progress of a long job, on standard error when that is a terminal (a job
// run by cron mails only its report): shown only once the job has taken
// `delay`, and wiped when it ends, so a quick run in a terminal looks like
// one in cron.
class CheckProgressLine {
public:
    CheckProgressLine(std::ostream& err, bool terminal,
                      std::chrono::milliseconds delay = std::chrono::milliseconds(500),
                      std::string label = "Checking area");
    ~CheckProgressLine();
    CheckProgressLine(const CheckProgressLine&) = delete;
    CheckProgressLine& operator=(const CheckProgressLine&) = delete;
    // What a job is given: nothing at all when not on a terminal.
    CheckProgress Callback();

private:
    std::ostream& Err;
    bool Terminal;
    std::chrono::milliseconds Delay;
    std::string Label;
    std::chrono::steady_clock::time_point Start = std::chrono::steady_clock::now();
    bool Shown = false;
};

// Which of the standard streams are terminals: a report prints its summary
// on a terminal, and progress goes only to one.
struct Terminals {
    bool Out = false;
    bool Err = false;
};

// Does what needs no terminal (help, version, a refused line, a settings
// file that cannot be used, the nightly jobs) and gives the exit status;
// nothing when the editor is to start.
std::optional<int> RunWithoutTerminal(const CommandLine& commandLine, const StartSettings& settings, std::ostream& out,
                                      std::ostream& err, Terminals terminals = {});

}  // namespace app
