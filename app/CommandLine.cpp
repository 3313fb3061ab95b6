#include "app/CommandLine.h"

#include <unistd.h>

#include <chrono>
#include <ostream>

#include "app/NightlyCheck.h"
#include "platform/Environment.h"

#ifndef KARVO_VERSION
#define KARVO_VERSION "unknown"
#endif

namespace app {

namespace {

CommandLine Refuse(std::string why)
{
    CommandLine refused;
    refused.Action = StartAction::Refused;
    refused.Refusal = std::move(why);
    return refused;
}

}  // namespace

CheckProgressLine::CheckProgressLine(std::ostream& err, bool terminal, std::chrono::milliseconds delay)
    : Err(err), Terminal(terminal), Delay(delay)
{
}

CheckProgressLine::~CheckProgressLine()
{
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
        Err << "\rChecking area " << area << " of " << count << "..." << std::flush;
    };
}

CommandLine ParseCommandLine(std::span<const std::string_view> arguments)
{
    CommandLine result;
    std::vector<std::string> words;
    bool optionsEnded = false;
    for (const std::string_view argument : arguments) {
        if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
            words.emplace_back(argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "-h" || argument == "--help") {
            if (result.Action == StartAction::Edit)
                result.Action = StartAction::Help;
        } else if (argument == "-V" || argument == "--version") {
            if (result.Action == StartAction::Edit)
                result.Action = StartAction::Version;
        } else if (argument == "--check") {
            if (result.Action == StartAction::Edit)
                result.Action = StartAction::Check;
        } else {
            return Refuse("unknown option " + std::string(argument));
        }
    }
    if (result.Action == StartAction::Check)
        result.Areas = std::move(words);
    else if (result.Action == StartAction::Edit)
        result.Lists = std::move(words);
    return result;
}

CommandLine ParseCommandLine(int argc, char** argv)
{
    std::vector<std::string_view> arguments;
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
    return "Usage: karvo [OPTIONS] [LIST...]\n"
           "       karvo --check [AREA...]\n"
           "\n"
           "A full-screen editor for the FILES.BBS download lists of a BBS. Each LIST (a\n"
           "host path, or a DOS path on a mapped drive) opens in a window of its own;\n"
           "without one, the Open filelist dialog offers the areas of FILECFG.PRO.\n"
           "\n"
           "Options:\n"
           "  --check [AREA...]  compare the list of every area (or of the areas named,\n"
           "                     by name or number) with its file directory; print one\n"
           "                     line per difference (area, \"missing\" or \"new\", file\n"
           "                     name, separated by tabs) and a summary; change nothing.\n"
           "                     Exit status 0: all match, 1: differences, 2: an error\n"
           "  -h, --help         show this help and exit\n"
           "  -V, --version      show the version and exit\n"
           "  --                 end of options: what follows are lists\n"
           "\n"
           "Settings:\n"
           "  PB                 the directory that holds FILECFG.PRO (the file areas)\n"
           "  KARVO_DRIVE_X      the host directory of DOS drive X: (KARVO_DRIVE_C=/srv/bbs)\n"
           "  COMSPEC, SHELL     the command interpreter for archivers and the DOS shell\n"
           "  KARVO.CTL          the archivers: beside the program, else in\n"
           "                     $XDG_CONFIG_HOME/karvo/ (~/.config/karvo/), else the\n"
           "                     installed default\n"
           "\n"
           "Keys in a list window (F1 shows them all):\n"
           "  F2 save  F3 open  Alt-F3 close  Alt-X quit  F4 view archive  F7 search\n"
           "  Shift-F7 search again  Enter edit  Ins/Del insert/delete line\n"
           "  Alt-A find new  Alt-Q mark non-existing  Alt-M mark  Alt-D delete marked\n"
           "  Alt-I import FILE_ID.DIZ  Alt-G import all descriptions  F10 menu\n";
}

std::optional<int> RunWithoutTerminal(const CommandLine& commandLine, std::ostream& out, std::ostream& err)
{
    switch (commandLine.Action) {
        case StartAction::Edit: return std::nullopt;
        case StartAction::Help: out << UsageText(); return 0;
        case StartAction::Version: out << VersionText(); return 0;
        case StartAction::Refused: err << "karvo: " << commandLine.Refusal << "\n\n" << UsageText(); return 2;
        case StartAction::Check: {
            CheckProgressLine line(err, ::isatty(STDERR_FILENO) == 1);
            return RunCheck(platform::GetEnv("PB"), commandLine.Areas, out, err, line.Callback());
        }
    }
    return 2;
}

}  // namespace app
