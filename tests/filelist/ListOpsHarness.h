#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "archive/ControlFile.h"
#include "areas/AreaList.h"
#include "filelist/FileListView.h"
#include "filelist/FileListWindow.h"
#include "filelist/ListContext.h"
#include "filelist/WindowNumberSet.h"
#include "lists/ListFormat.h"
#include "lists/StringQueue.h"
#include "tests/archiveview/RecordingRunner.h"
#include "tests/support/TempDir.h"
#include "ui/Application.h"
#include "ui/Desktop.h"
#include "ui/MemoryScreen.h"

namespace listops {

// An application on a memory screen that keeps a copy of the screen at each
// idle tick: a test scripts an idle tick before each answer, so the copies
// show every box and dialog that was up.
class SnapshotApp : public ui::Application {
public:
    explicit SnapshotApp(ui::MemoryScreen& screen) : ui::Application(screen), Screen(screen) { BuildViews(); }
    void Idle() override
    {
        ui::Application::Idle();
        Flush();
        std::vector<std::string> rows;
        for (int y = 0; y < Screen.Size().Y; ++y)
            rows.push_back(Screen.RowText(y));
        Shots.push_back(rows);
        BoxTexts.push_back(BoxText(rows));
    }
    // Whether a box or dialog showed the text (wrapped lines joined by one
    // blank).
    bool Saw(std::string_view text) const
    {
        for (const std::string& box : BoxTexts)
            if (box.find(text) != std::string::npos)
                return true;
        std::string all;
        for (const std::string& box : BoxTexts)
            all += box + "\n";
        ADD_FAILURE() << "not seen: " << text << " in:\n" << all;
        return false;
    }

    ui::MemoryScreen& Screen;
    std::vector<std::vector<std::string>> Shots;
    std::vector<std::string> BoxTexts;

private:
    // The words inside the modal view's frame, each run of blanks and each
    // row end made one blank.
    std::string BoxText(const std::vector<std::string>& rows) const
    {
        const ui::View* box = ModalView();
        if (box == nullptr || box == this)
            return {};
        const ui::Point origin = box->MakeGlobal({0, 0});
        std::string text;
        for (int y = origin.Y + 1; y < origin.Y + box->Size().Y - 1 && y < static_cast<int>(rows.size()); ++y) {
            std::string row = rows[static_cast<std::size_t>(y)].substr(static_cast<std::size_t>(origin.X + 1),
                                                                       static_cast<std::size_t>(box->Size().X - 2));
            for (std::size_t word = row.find_first_not_of(' '); word != std::string::npos;) {
                const std::size_t end = std::min(row.find(' ', word), row.size());
                const std::size_t next = row.find_first_not_of(' ', end);
                text += (text.empty() ? "" : " ") + row.substr(word, end - word);
                word = next;
            }
        }
        return text;
    }
};

// Two mapped drives C: and D: in a temporary directory, an area list, the
// shared list context and an application to open list windows in.
struct ListOps {
    karvo::test::TempDir Root;
    karvo::test::ScopedEnv DriveC{"KARVO_DRIVE_C", Root / "c"};
    karvo::test::ScopedEnv DriveD{"KARVO_DRIVE_D", Root / "d"};
    filelist::WindowNumberSet Numbers;
    areas::AreaList Areas;
    lists::StringQueue Clipboard{32000};
    archive::ArchiverList Archivers;
    archivetest::RecordingRunner Runner;
    filelist::ListContext Context{{Numbers, Areas, Clipboard, Archivers}, Runner};
    ui::MemoryScreen Screen{80, 25};
    SnapshotApp App{Screen};

    // An area whose files lie in `directory` (a DOS path ending in "\"),
    // the same place as `hostDirectory` under Root (created here), with its
    // list in C:\LISTS.
    int AddArea(const std::string& name, const std::string& directory, const std::string& hostDirectory)
    {
        std::filesystem::create_directories(Root.Path() / hostDirectory);
        const std::string list = "AREA" + std::to_string(Areas.Count()) + ".BBS";
        Areas.Add(areas::FileArea(name, directory, "C:\\LISTS\\" + list));
        return static_cast<int>(Areas.Count()) - 1;
    }
    // Writes the list file of an area.
    void WriteList(int area, const std::string& text)
    {
        Root.Write("c/LISTS/AREA" + std::to_string(area) + ".BBS", text);
    }
    filelist::FileListWindow& Open(int area)
    {
        auto window = filelist::OpenListWindow(App, Context, App.GetDesktop().GetExtent(), area);
        if (window == nullptr)
            throw std::runtime_error("list window not opened");
        return App.GetDesktop().Insert(std::move(window));
    }
    // Answers the next box or dialog with a key, after a look at it.
    void Answer(std::uint16_t key)
    {
        Screen.PushIdle();
        Screen.PushKey(key);
    }
};

// One line per list line: its kind ("E" entry, "+" continuation, "C"
// comment), "*" when marked, and the entry's name or the line's text
// without its leading blanks.
inline std::vector<std::string> Summary(const lists::LineStore& store)
{
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < store.Count(); ++i) {
        const std::string& text = store.Text(i);
        std::string line;
        switch (store.Kind(i)) {
            case lists::LineKind::FileEntry: line = "E"; break;
            case lists::LineKind::Continuation: line = "+"; break;
            case lists::LineKind::Comment: line = "C"; break;
        }
        if (store.IsMarked(i))
            line += "*";
        line += ":";
        if (store.Kind(i) == lists::LineKind::FileEntry)
            line += std::string(lists::RowName(text));
        else
            line += text.substr(std::min(text.find_first_not_of(' '), text.size()));
        lines.push_back(line);
    }
    return lines;
}

inline void MarkLines(lists::LineStore& store, std::initializer_list<std::size_t> lines)
{
    for (std::size_t line : lines)
        store.SetMark(line, true);
}

}  // namespace listops
