#include <cstdlib>
#include <iostream>
#include <optional>

#include "app/CommandLine.h"
#include "app/ListEditorApp.h"
#include "app/RuntimeErrorReport.h"
#include "archive/ControlFile.h"
#include "archive/ControlFileLocation.h"
#include "areas/AreaList.h"
#include "filelist/ListContext.h"
#include "lists/StringQueue.h"
#include "filelist/WindowNumberSet.h"
#include "platform/Clock.h"
#include "platform/Environment.h"
#include "platform/Memory.h"
#include "ui/NcursesScreen.h"

int main(int argc, char** argv)
{
    // Help, version and the check need no terminal and do not start the editor.
    const app::CommandLine commandLine = app::ParseCommandLine(argc, argv);
    if (const std::optional<int> status = app::RunWithoutTerminal(commandLine, std::cout, std::cerr))
        return *status;

    // The control file is read before the screen is taken over, so that its
    // complaints reach the console.
    const archive::ControlFileLocation controlFile =
        archive::FindControlFile(platform::ProgramDirectory(), platform::GetEnv("XDG_CONFIG_HOME"),
                                 platform::GetEnv("HOME"), KARVO_DATA_FROM_BIN);
    archive::ArchiverList archivers = archive::ReadControlFile(controlFile.Directory, std::cout, std::cin);

    filelist::WindowNumberSet numbers;
    areas::AreaList areaList;
    filelist::StringQueue clipboard(32000);
    filelist::ListContext context{numbers, areaList, clipboard, archivers};
    platform::SystemClock clock;

    ui::NcursesScreen screen;
    app::ListEditorApp editor(screen, context, clock, [] { return platform::FreeMemory(); });
    editor.ArchiversLine = "  KARVO.CTL: " + archive::DescribePlace(controlFile.Place);
    app::InstallRuntimeErrorReport(editor);
    editor.Start(commandLine.Lists);
    editor.ShowAbout();
    app::MaybeForceFatalError();
    editor.Run();
    return EXIT_SUCCESS;
}
