// Draws what the sysop sees on the demo BBS on the in-memory screen and
// prints it as UTF-8 text, for the README's captures: "list" is the first
// area's list window, "description" the File description dialog of its
// first entry. Run in the demo's directory with its environment.
#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/AboutDialog.h"
#include "app/ListEditorApp.h"
#include "archive/ControlFile.h"
#include "areas/AreaList.h"
#include "filelist/FileDescriptionDialog.h"
#include "filelist/ListContext.h"
#include "filelist/WindowNumberSet.h"
#include "lists/StringQueue.h"
#include "platform/Clock.h"
#include "platform/Cp437.h"
#include "ui/Keys.h"
#include "ui/MemoryScreen.h"

namespace {

class FixedClock : public platform::Clock {
public:
    platform::TimeOfDay Now() const override { return {9, 30, 0, 0}; }
};

// Keeps the screen as it was while the description dialog was up.
class CaptureApp : public app::ListEditorApp {
public:
    using app::ListEditorApp::ListEditorApp;
    void Idle() override
    {
        app::ListEditorApp::Idle();
        if (Rows.empty() && dynamic_cast<const filelist::FileDescriptionDialog*>(ModalView()) != nullptr)
            Rows = Snapshot();
    }
    std::vector<std::string> Snapshot()
    {
        Flush();
        std::vector<std::string> rows;
        for (int y = 0; y < Screen->Size().Y; ++y)
            rows.push_back(Screen->RowText(y));
        return rows;
    }
    ui::MemoryScreen* Screen = nullptr;
    std::vector<std::string> Rows;
};

void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

void Print(const std::vector<std::string>& rows)
{
    for (const std::string& row : rows) {
        std::string text;
        for (const char byte : row)
            AppendUtf8(text, platform::Cp437ToUnicode(static_cast<std::uint8_t>(byte)));
        while (!text.empty() && text.back() == ' ')
            text.pop_back();
        std::cout << text << '\n';
    }
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string_view what = argc > 1 ? argv[1] : "list";
    ui::MemoryScreen screen(80, 25);
    filelist::WindowNumberSet numbers;
    areas::AreaList areas;
    lists::StringQueue clipboard(32000);
    archive::ArchiverList archivers;
    const filelist::ListShared shared{numbers, areas, clipboard, archivers};
    FixedClock clock;
    CaptureApp editor(screen, shared, clock, [] { return 123456u; });
    editor.Screen = &screen;
    editor.ArchiversLine = app::AboutControlFileLine({"build/run/", archive::ControlFilePlace::BesideProgram}, "");
    screen.PushKey(ui::kbEnter);  // the first area in the Open filelist dialog
    editor.Start();
    if (what == "description") {
        for (int i = 0; i < 4; ++i)  // below the area's heading, on LISTEDIT.ZIP
            screen.PushKey(ui::kbDown);
        screen.PushKey(ui::kbEnter);
        screen.PushIdle(2);
        editor.Run();
        Print(editor.Rows);
    } else {
        editor.Idle();  // the status line follows the focus on an idle turn, as in the program
        Print(editor.Snapshot());
    }
    return 0;
}
