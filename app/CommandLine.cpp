#include "app/CommandLine.h"

#include <chrono>
#include <ostream>

#include "app/AddNew.h"
#include "app/ArchiveDescriptionImport.h"
#include "app/DuplicateReport.h"
#include "app/NightlyCheck.h"
#include "archive/ControlFile.h"
#include "platform/Cp437.h"
#include "platform/Environment.h"

#ifndef KARVO_VERSION
// Lets a build that defines no version still compile. A definition from outside has to be a string
// literal, as VersionText joins it to other text.
#define KARVO_VERSION "unknown"
#endif

namespace app {

namespace {

struct JobOption {
    std::string_view Name;
    StartAction Action;
};
constexpr JobOption JobOptions[] = {
    {"--check", StartAction::Check},
    {"--add-new", StartAction::AddNew},
    {"--dupes", StartAction::Dupes},
    {"--list-areas", StartAction::ListAreas},
};

std::string_view NameOf(StartAction action)
{
    for (const JobOption& job : JobOptions) {
        if (job.Action == action)
            return job.Name;
    }
    return {};
}

bool IsJob(StartAction action)
{
    return !NameOf(action).empty();
}

// Reads the command line word by word; the first problem is kept, and help
// or version, wherever they stand, still win over it.
class Parser {
public:
    explicit Parser(std::span<const std::string_view> arguments) : Arguments(arguments) {}

    CommandLine Parse()
    {
        for (Next = 0; Next < Arguments.size();)
            TakeWord(Arguments[Next++]);
        if (Help)
            return Only(StartAction::Help);
        if (Version)
            return Only(StartAction::Version);
        CheckCombinations();
        if (!Problem.empty()) {
            CommandLine refused = Only(StartAction::Refused);
            refused.Refusal = Problem;
            return refused;
        }
        if (IsJob(Result.Action))
            Result.Areas = std::move(Words);
        else
            Result.Lists = std::move(Words);
        return Result;
    }

private:
    void TakeWord(std::string_view word)
    {
        if (OptionsEnded || word.size() < 2 || word[0] != '-') {
            Words.emplace_back(word);
        } else if (word == "--") {
            OptionsEnded = true;
        } else if (word == "-h" || word == "--help") {
            Help = true;
        } else if (word == "-V" || word == "--version") {
            Version = true;
        } else if (word == "-v" || word == "--verbose") {
            Result.Verbose = true;
        } else if (word == "--dry-run") {
            Result.DryRun = true;
        } else if (!TakeValue(word, "--config", Result.ConfigFile) && !TakeValue(word, "--charset", Result.Charset) &&
                   !TakeJob(word)) {
            Refuse("unknown option " + std::string(word));
        }
    }

    // "--name VALUE" or "--name=VALUE".
    bool TakeValue(std::string_view word, std::string_view name, std::string& value)
    {
        if (word.substr(0, name.size()) != name)
            return false;
        const std::string_view rest = word.substr(name.size());
        if (rest.empty()) {
            if (Next < Arguments.size())
                value = std::string(Arguments[Next++]);
            else
                Refuse(std::string(name) + " needs a value");
            return true;
        }
        if (rest.front() != '=')
            return false;
        value = std::string(rest.substr(1));
        if (value.empty())
            Refuse(std::string(name) + " needs a value");
        return true;
    }

    bool TakeJob(std::string_view word)
    {
        for (const JobOption& job : JobOptions) {
            if (word != job.Name)
                continue;
            if (Result.Action != StartAction::Edit && Result.Action != job.Action)
                Refuse(std::string(NameOf(Result.Action)) + " and " + std::string(job.Name) +
                       " cannot be given together");
            else
                Result.Action = job.Action;
            return true;
        }
        return false;
    }

    void CheckCombinations()
    {
        const bool job = IsJob(Result.Action);
        if (Result.Verbose && !job)
            Refuse("-v goes with --check, --add-new, --dupes or --list-areas");
        if (!Result.Charset.empty() && !job)
            Refuse("--charset goes with --check, --add-new, --dupes or --list-areas");
        if (Result.DryRun && Result.Action != StartAction::AddNew)
            Refuse("--dry-run goes with --add-new");
        if (!Result.Charset.empty() && !ParseReportCharset(Result.Charset))
            Refuse("--charset " + Result.Charset + ": the report is written in UTF-8 or CP437");
    }

    void Refuse(std::string why)
    {
        if (Problem.empty())
            Problem = std::move(why);
    }

    CommandLine Only(StartAction action) const
    {
        CommandLine only;
        only.Action = action;
        only.ConfigFile = Result.ConfigFile;
        return only;
    }

    std::span<const std::string_view> Arguments;
    std::size_t Next = 0;
    CommandLine Result;
    std::vector<std::string> Words;
    std::string Problem;
    bool OptionsEnded = false;
    bool Help = false;
    bool Version = false;
};

// The charset of a report: --charset, else KARVO_REPORT_CHARSET, else the
// locale's.
std::optional<ReportCharset> ChooseCharset(const CommandLine& commandLine, std::ostream& err)
{
    if (!commandLine.Charset.empty())
        return ParseReportCharset(commandLine.Charset);
    const std::string setting = platform::GetEnv("KARVO_REPORT_CHARSET");
    if (setting.empty())
        return platform::LocaleUsesUtf8() ? ReportCharset::Utf8 : ReportCharset::Bytes;
    const std::optional<ReportCharset> charset = ParseReportCharset(setting);
    if (!charset)
        err << "karvo: KARVO_REPORT_CHARSET is \"" << setting << "\"; the report is written in UTF-8 or CP437\n";
    return charset;
}

int ListAreas(const NightlyOptions& options, std::ostream& out, std::ostream& err)
{
    const AreaChoice choice = ChooseAreas(options.PbValue, options.Areas);
    if (!choice.Error.empty()) {
        err << "karvo: " << choice.Error << '\n';
        return CheckFailed;
    }
    for (const std::size_t index : choice.Chosen)
        out << AreaFields(choice.List, index, options.Charset) << '\n';
    out.flush();
    return CheckMatches;
}

int RunJob(const CommandLine& commandLine, const StartSettings& settings, std::ostream& out, std::ostream& err,
           Terminals terminals)
{
    const std::optional<ReportCharset> charset = ChooseCharset(commandLine, err);
    if (!charset)
        return CheckFailed;
    NightlyOptions options;
    options.PbValue = platform::GetEnv("PB");
    options.Areas = commandLine.Areas;
    options.Charset = *charset;
    options.Verbose = commandLine.Verbose;
    options.Summary = commandLine.Verbose || terminals.Out;
    options.DryRun = commandLine.DryRun;
    options.SettingsSource = DescribeSettings(settings);
    switch (commandLine.Action) {
        case StartAction::Check: {
            CheckProgressLine line(err, terminals.Err);
            return RunCheck(options, out, err, line.Callback());
        }
        case StartAction::AddNew: {
            // Complaints about KARVO.CTL go with the job's other errors;
            // nobody is there to press Enter.
            const archive::ArchiverList archivers =
                archive::ReadControlFile(settings.ControlFile.Directory, err, nullptr, settings.ControlFile.FileName);
            CheckProgressLine line(err, terminals.Err, std::chrono::milliseconds(500), "Adding new files: area");
            return RunAddNew(
                options, [&](std::string_view archive) { return ReadArchiveDescription(archivers, archive); }, out, err,
                line.Callback());
        }
        case StartAction::Dupes: {
            CheckProgressLine line(err, terminals.Err, std::chrono::milliseconds(500), "Looking for duplicates: area");
            return RunDupes(options, out, err, line.Callback());
        }
        case StartAction::ListAreas: return ListAreas(options, out, err);
        default: return CheckFailed;
    }
}

}  // namespace

CheckProgressLine::CheckProgressLine(std::ostream& err, bool terminal, std::chrono::milliseconds delay,
                                     std::string label)
    : Err(err), Terminal(terminal), Delay(delay), Label(std::move(label))
{
}

CheckProgressLine::~CheckProgressLine()
{
    // Returns to the first column and erases to the end of the line, but only if something was
    // shown, so a quick check writes no control codes.
    if (Shown)
        Err << "\r\x1b[K" << std::flush;
}

CheckProgress CheckProgressLine::Callback()
{
    if (!Terminal)
        return {};
    return [this](std::size_t area, std::size_t count) {
        if (!Shown && std::chrono::steady_clock::now() - Start < Delay)
            return;
        Shown = true;
        Err << "\r" << Label << ' ' << area << " of " << count << "..." << std::flush;
    };
}

CommandLine ParseCommandLine(std::span<const std::string_view> arguments)
{
    return Parser(arguments).Parse();
}

CommandLine ParseCommandLine(int argc, char** argv)
{
    std::vector<std::string_view> arguments;
    // Starts at 1 to pass over the program name; with no arguments the list stays empty and the
    // action stays Edit.
    for (int i = 1; i < argc; ++i)
        arguments.emplace_back(argv[i]);
    return ParseCommandLine(arguments);
}

std::string VersionText()
{
    return std::string("karvo ") + KARVO_VERSION + "\n";
}

std::string UsageText()
{
    return "Usage: karvo [--config FILE] [LIST...]\n"
           "       karvo --check [-v] [--charset CHARSET] [AREA...]\n"
           "       karvo --add-new [--dry-run] [-v] [--charset CHARSET] [AREA...]\n"
           "       karvo --dupes [-v] [--charset CHARSET] [AREA...]\n"
           "       karvo --list-areas [--charset CHARSET]\n"
           "\n"
           "A full-screen editor for the FILES.BBS download lists of a BBS. Each LIST (a\n"
           "host path, or a DOS path on a mapped drive) opens in a window of its own;\n"
           "without one, the Open filelist dialog offers the areas of FILECFG.PRO.\n"
           "\n"
           "The nightly jobs need no terminal. An AREA is the BBS's area number (the\n"
           "record's position in FILECFG.PRO, empty records counted) or its name in\n"
           "quotes. Their lines are tab-separated: area number, area name, what, file.\n"
           "Exit status 0: nothing to report, 1: something reported, 2: an error.\n"
           "  --check            compare each list with its file directory: \"missing\",\n"
           "                     \"new\" and \"unlistable\" (a blank in the name) files;\n"
           "                     prints nothing when all match; changes nothing\n"
           "  --add-new          add what Find new would add to each list, with the\n"
           "                     FILE_ID.DIZ or DESC.SDI of each new archive, and save\n"
           "                     it; one \"added\" line per file; status 0 when done\n"
           "  --dry-run          with --add-new: print the lines, write nothing\n"
           "  --dupes            files two entries name (\"same-name\") and files of equal\n"
           "                     contents (\"same-contents\"), one line each\n"
           "  --list-areas       the areas, by number and name\n"
           "  -v, --verbose      also say where the settings came from, and a summary\n"
           "                     (a terminal gets the summary anyway)\n"
           "  --charset CHARSET  write names in UTF-8 or CP437 (default: the locale's)\n"
           "  --config FILE      read the settings from FILE instead of karvo.conf\n"
           "  -h, --help         show this help and exit\n"
           "  -V, --version      show the version and exit\n"
           "  --                 end of options: what follows are lists or areas\n"
           "\n"
           "Settings, from the environment, else from karvo.conf (KEY = value lines;\n"
           "$XDG_CONFIG_HOME/karvo/ or ~/.config/karvo/, else /etc/karvo/):\n"
           "  PB                 the directory that holds FILECFG.PRO (the file areas)\n"
           "  KARVO_DRIVE_X      the host directory of DOS drive X: (KARVO_DRIVE_C=/srv/bbs)\n"
           "  KARVO_EXTRACT      where F4's Extract and Alt-I, Alt-G extract to (else the\n"
           "                     current directory)\n"
           "  COMSPEC            the command interpreter for archivers and the DOS shell\n"
           "                     (else SHELL from the environment, else /bin/sh)\n"
           "  KARVO_CTL          the archivers' control file; unset: KARVO.CTL beside the\n"
           "                     program, else in ~/.config/karvo/, else the installed one\n"
           "  KARVO_REPORT_CHARSET  UTF-8 or CP437 for the nightly jobs' names\n"
           "\n"
           "Keys in a list window (F1 shows them all):\n"
           "  F2 save  F3 open  Alt-F3 close  Alt-X quit  F4 view archive  F7 search\n"
           "  Shift-F7 search again  Enter edit  Ins/Del insert/delete line\n"
           "  Alt-A find new  Alt-Q mark non-existing  Alt-M mark  Alt-D delete marked\n"
           "  Alt-I import FILE_ID.DIZ  Alt-G import all descriptions  F10 menu\n"
           "  List menu, Duplicates: the duplicates of the area\n";
}

std::optional<int> RunWithoutTerminal(const CommandLine& commandLine, const StartSettings& settings, std::ostream& out,
                                      std::ostream& err, Terminals terminals)
{
    switch (commandLine.Action) {
        case StartAction::Help: out << UsageText() << '\n' << DescribeSettings(settings) << '\n'; return 0;
        case StartAction::Version: out << VersionText(); return 0;
        case StartAction::Refused: err << "karvo: " << commandLine.Refusal << "\n\n" << UsageText(); return 2;
        default: break;
    }
    if (!settings.Error.empty()) {
        err << "karvo: " << settings.Error << '\n';
        return 2;
    }
    if (commandLine.Action == StartAction::Edit)
        return std::nullopt;
    return RunJob(commandLine, settings, out, err, terminals);
}

}  // namespace app
