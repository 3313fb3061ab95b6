#pragma once

#include <memory>
#include <string>

#include "archive/ControlFile.h"
#include "areas/AreaList.h"
#include "filelist/FileListView.h"
#include "filelist/FileListWindow.h"
#include "filelist/ListContext.h"
#include "filelist/WindowNumberSet.h"
#include "lists/StringQueue.h"
#include "tests/archiveview/RecordingRunner.h"
#include "tests/support/TempDir.h"
#include "ui/Application.h"
#include "ui/Desktop.h"
#include "ui/MemoryScreen.h"

namespace filelist::tests {

// A headless application with one area whose files and FILES.BBS lie in a
// temporary directory. Tests write the list and the files, open the window,
// script the keys that answer dialogs, and read rows, marks and the disk.
struct ListWindowFixture {
    explicit ListWindowFixture(int width = 80, int height = 25) : Screen(width, height), App(Screen)
    {
        App.BuildViews();
    }

    // Adds an area on a directory of this fixture ("" = the main one).
    int AddArea(const std::string& name, const std::string& subdir = "")
    {
        const std::string dir = subdir.empty() ? Dir.Path().string() : Dir.MakeDirectory(subdir);
        Areas.Add(areas::FileArea(name, dir + "/", dir + "/FILES.BBS"));
        return static_cast<int>(Areas.Count()) - 1;
    }

    FileListWindow& Open(int area = 0)
    {
        auto window = OpenListWindow(App, Context, App.GetDesktop().GetExtent(), area);
        return App.GetDesktop().Insert(std::move(window));
    }

    lists::LineStore& Store(FileListWindow& w) { return w.View().Store(); }

    void Notify(FileListWindow& w, std::uint16_t command)
    {
        ui::Message(&w, ui::EventKind::Broadcast, command, nullptr);
        App.Flush();
    }

    karvo::test::TempDir Dir;
    ui::MemoryScreen Screen;
    ui::Application App;
    WindowNumberSet Numbers;
    areas::AreaList Areas;
    lists::StringQueue Clipboard{32000};
    archive::ArchiverList Archivers;
    archivetest::RecordingRunner Runner;
    ListContext Context{{Numbers, Areas, Clipboard, Archivers}, Runner};
};

}  // namespace filelist::tests
