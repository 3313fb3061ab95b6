#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <optional>
#include <string>

#include "app/CommandLine.h"
#include "app/ListEditorApp.h"
#include "app/NightlyCheck.h"
#include "app/RuntimeErrorReport.h"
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
int RunEditor(const app::CommandLine& commandLine)
{
    // The control file is read before the screen is taken over, so that its
    // complaints reach the console.
    const archive::ControlFileLocation controlFile =
        archive::FindControlFile(platform::ProgramDirectory(), platform::GetEnv("XDG_CONFIG_HOME"),
                                 platform::GetEnv("HOME"), KARVO_DATA_FROM_BIN);
    archive::ArchiverList archivers = archive::ReadControlFile(controlFile.Directory, std::cout, std::cin);

    filelist::WindowNumberSet numbers;
    areas::AreaList areaList;
    lists::StringQueue clipboard(lists::StringQueue::ClipboardSize);
    filelist::ListContext context{numbers, areaList, clipboard, archivers};
    platform::SystemClock clock;

    app::InstallRuntimeErrorReport(&ui::NcursesScreen::RestoreTerminalFromSignal);
    const app::TerminationSignals signals;
    ui::NcursesScreen screen;
    app::ListEditorApp editor(screen, context, clock, [] { return platform::FreeMemory(); });
    editor.ArchiversLine = "  KARVO.CTL: " + archive::DescribePlace(controlFile.Place);
    editor.PendingSignal = &app::TerminationSignals::Pending;
    editor.EndProcess = &app::TerminationSignals::EndProcess;
    editor.ExitProcess = [](int status) {
        std::fflush(nullptr);
        std::_Exit(status);
    };
    try {
        editor.Start(commandLine.Lists);
        editor.ShowAbout();
        app::MaybeForceFatalError();
        editor.Run();
    } catch (...) {
        app::ShowExceptionReport(editor, std::current_exception());
        throw;
    }
    return EXIT_SUCCESS;
}

// Help, version, a refused option and the check, without a terminal. An
// error that escapes them ends with the check's error status, so that a
// script never takes it for a report of differences.
int RunWithoutEditor(const app::CommandLine& commandLine) noexcept
{
    try {
        return app::RunWithoutTerminal(commandLine, std::cout, std::cerr).value_or(app::CheckFailed);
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
    if (commandLine.Action != app::StartAction::Edit)
        return RunWithoutEditor(commandLine);
    // Without a terminal the editor would wait on input that never comes
    // (a cron job, a pipe): it says so before it takes anything over.
    if (const std::string problem = ui::NcursesScreen::TerminalProblem(); !problem.empty()) {
        std::cerr << "karvo: " << problem << "; use --check for a report\n";
        return 1;
    }
    return app::RunGuarded([&commandLine] { return RunEditor(commandLine); });
}
