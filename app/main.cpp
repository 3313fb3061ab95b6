#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <optional>
#include <string>

#include "app/AboutDialog.h"
#include "app/CommandLine.h"
#include "app/ListEditorApp.h"
#include "app/NamedLists.h"
#include "app/NightlyCheck.h"
#include "app/NightlyReport.h"
#include "app/RuntimeErrorReport.h"
#include "app/Settings.h"
#include "app/TerminationSignals.h"
#include "archive/ControlFile.h"
#include "archive/ControlFileLocation.h"
#include "areas/AreaList.h"
#include "filelist/ListContext.h"
#include "filelist/WindowNumberSet.h"
#include "lists/StringQueue.h"
#include "platform/Clock.h"
#include "platform/Environment.h"
#include "platform/Memory.h"
#include "ui/NcursesScreen.h"

namespace {

// The editor's whole run. Whatever escapes it has been shown in the report
// box while the screen stood, and the screen's session has given the
// terminal back on the way out.
int RunEditor(const app::NamedLists& lists, const app::StartSettings& settings)
{
    // The control file is read before the screen is taken over, so that its
    // complaints reach the console.
    const archive::ControlFileLocation& controlFile = settings.ControlFile;
    archive::ArchiverList archivers =
        archive::ReadControlFile(controlFile.Directory, std::cout, &std::cin, controlFile.FileName);

    filelist::WindowNumberSet numbers;
    areas::AreaList areaList;
    lists::StringQueue clipboard(lists::StringQueue::ClipboardSize);
    const filelist::ListShared shared{numbers, areaList, clipboard, archivers};
    platform::SystemClock clock;

    app::InstallRuntimeErrorReport(&ui::NcursesScreen::RestoreTerminalFromSignal);
    const app::TerminationSignals signals;
    ui::NcursesScreen screen;
    app::ListEditorApp editor(screen, shared, clock, [] { return platform::FreeMemory(); });
    editor.ArchiversLine = app::AboutControlFileLine(controlFile, platform::GetEnv("HOME"));
    editor.SettingsLine = app::AboutSettingsLine(settings, platform::GetEnv("HOME"));
    editor.PendingSignal = &app::TerminationSignals::Pending;
    editor.EndProcess = &app::TerminationSignals::EndProcess;
    editor.ExitProcess = [](int status) {
        std::fflush(nullptr);
        std::_Exit(status);
    };
    try {
        // The About box shows only when asked for: the sysop's list comes
        // first.
        editor.Start(lists.Openable, lists.Unopenable);
        app::MaybeForceFatalError();
        editor.Run();
    } catch (...) {
        app::ShowExceptionReport(editor, std::current_exception());
        throw;
    }
    return EXIT_SUCCESS;
}

// The settings file is read, and its settings put into the environment,
// before anything reads the environment; KARVO.CTL is found after that,
// since the file may name it.
app::StartSettings ReadSettings(const app::CommandLine& commandLine)
{
    app::StartSettings settings = app::LoadSettings(commandLine.ConfigFile);
    settings.ControlFile =
        archive::FindControlFile(platform::ProgramDirectory(), platform::GetEnv("XDG_CONFIG_HOME"),
                                 platform::GetEnv("HOME"), KARVO_DATA_FROM_BIN, platform::GetEnv("KARVO_CTL"));
    return settings;
}

// Help, version, a refused option, a settings file that cannot be used
// and the nightly jobs, without a terminal; nothing when the editor is to
// start. An error that escapes them ends with the jobs' error status, so
// that a script never takes it for a report of differences.
std::optional<int> RunWithoutEditor(const app::CommandLine& commandLine, app::StartSettings& settings) noexcept
{
    try {
        if (commandLine.Action != app::StartAction::Version && commandLine.Action != app::StartAction::Refused)
            settings = ReadSettings(commandLine);
        const app::Terminals terminals{::isatty(STDOUT_FILENO) == 1, ::isatty(STDERR_FILENO) == 1};
        // --add-new stops at a termination signal as the editor does: the
        // archiver under way is ended, what was added so far is saved, and
        // the program then ends as the signal ends it (when `signals` goes).
        std::optional<app::TerminationSignals> signals;
        if (commandLine.Action == app::StartAction::AddNew)
            signals.emplace();
        return app::RunWithoutTerminal(commandLine, settings, std::cout, std::cerr, terminals);
    } catch (const std::exception& error) {
        std::cerr << "karvo: " << error.what() << '\n';
    } catch (...) {
        std::cerr << "karvo: an unexpected error ended the run\n";
    }
    return app::CheckFailed;
}

}  // namespace

int main(int argc, char** argv)
{
    app::CommandLine commandLine;
    try {
        commandLine = app::ParseCommandLine(argc, argv);
    } catch (const std::exception& error) {
        std::cerr << "karvo: " << error.what() << '\n';
        return app::CheckFailed;
    }
    app::StartSettings settings;
    if (const std::optional<int> status = RunWithoutEditor(commandLine, settings))
        return *status;
    // Lists named on the command line that cannot be opened are told here,
    // before the screen is taken; when none can, nothing is started.
    const app::NamedLists lists = app::CheckNamedLists(commandLine.Lists);
    if (lists.Openable.empty() && !lists.Unopenable.empty()) {
        for (const std::string& line : app::UnopenableLines(lists.Unopenable))
            std::cerr << "karvo: cannot open " << line << '\n';
        return app::CheckFailed;
    }
    // Without a terminal the editor would wait on input that never comes
    // (a cron job, a pipe): it says so before it takes anything over.
    if (const std::string problem = ui::NcursesScreen::TerminalProblem(); !problem.empty()) {
        std::cerr << "karvo: " << problem << "; use --check for a report\n";
        return 1;
    }
    return app::RunGuarded([&lists, &settings] { return RunEditor(lists, settings); });
}
