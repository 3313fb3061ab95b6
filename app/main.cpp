#include <cstdlib>
#include <iostream>

#include "app/ListEditorApp.h"
#include "app/RuntimeErrorReport.h"
#include "app/TerminationSignals.h"
#include "archive/ControlFile.h"
#include "areas/AreaList.h"
#include "filelist/ListContext.h"
#include "lists/StringQueue.h"
#include "filelist/WindowNumberSet.h"
#include "platform/Clock.h"
#include "platform/Environment.h"
#include "platform/Memory.h"
#include "ui/NcursesScreen.h"

namespace {

// The editor's whole run. Whatever escapes it has been shown in the report
// box while the screen stood, and the screen's session has given the
// terminal back on the way out.
int RunEditor()
{
    // The control file is read before the screen is taken over, so that its
    // complaints reach the console.
    archive::ArchiverList archivers = archive::ReadControlFile(platform::ProgramDirectory(), std::cout, std::cin);

    filelist::WindowNumberSet numbers;
    areas::AreaList areaList;
    filelist::StringQueue clipboard(filelist::StringQueue::ClipboardSize);
    filelist::ListContext context{numbers, areaList, clipboard, archivers};
    platform::SystemClock clock;

    app::InstallRuntimeErrorReport(&ui::NcursesScreen::RestoreTerminalFromSignal);
    const app::TerminationSignals signals;
    ui::NcursesScreen screen;
    app::ListEditorApp editor(screen, context, clock, [] { return platform::FreeMemory(); });
    editor.PendingSignal = &app::TerminationSignals::Pending;
    editor.EndProcess = &app::TerminationSignals::EndProcess;
    try {
        editor.Start();
        editor.ShowAbout();
        app::MaybeForceFatalError();
        editor.Run();
    } catch (...) {
        app::ShowExceptionReport(editor, std::current_exception());
        throw;
    }
    return EXIT_SUCCESS;
}

}  // namespace

int main()
{
    return app::RunGuarded(RunEditor);
}
