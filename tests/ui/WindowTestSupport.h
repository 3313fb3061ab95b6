#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/Application.h"
#include "ui/Commands.h"
#include "ui/Desktop.h"
#include "ui/Keys.h"
#include "ui/MemoryScreen.h"
#include "ui/Menu.h"
#include "ui/MenuBar.h"
#include "ui/StatusLine.h"
#include "ui/Window.h"

namespace windowtest {

// Commands of the test menus; the application records every one it sees.
constexpr std::uint16_t cmAbout = 1000, cmOpen = 1100, cmSave = 1101, cmExtra = 1102, cmExit = 1001, cmFirst = 1200,
                        cmSecond = 1201;

// An application with a small menu bar and status line that records the
// program's commands and can look at the screen at every idle tick.
class TestApp : public ui::Application {
public:
    explicit TestApp(ui::MemoryScreen& screen) : ui::Application(screen), Screen(screen) { BuildViews(); }

    std::unique_ptr<ui::MenuBar> InitMenuBar(const ui::Rect& r) override
    {
        ui::Menu system;
        system.Items.push_back(ui::Item("~A~bout", cmAbout));
        ui::Menu more;
        more.Items.push_back(ui::Item("~X~tra", cmExtra));
        ui::Menu file;
        file.Items.push_back(ui::Item("~O~pen", cmOpen, ui::kbF3, "F3"));
        file.Items.push_back(ui::Separator());
        file.Items.push_back(ui::Item("~S~ave", cmSave, ui::kbF2, "F2"));
        file.Items.push_back(ui::SubMenu("~M~ore", std::move(more)));
        ui::Menu second;
        second.Items.push_back(ui::Item("~F~irst", cmFirst, ui::kbAltA, "@A"));
        second.Items.push_back(ui::Item("~S~econd", cmSecond));
        ui::Menu bar;
        bar.Items.push_back(ui::SubMenu("~\xF0~", std::move(system)));
        bar.Items.push_back(ui::SubMenu("~F~ile", std::move(file)));
        bar.Items.push_back(ui::SubMenu("~W~indow", std::move(second), ui::kbF12));
        return std::make_unique<ui::MenuBar>(ui::Rect(0, 0, r.B.X, 1), std::move(bar));
    }

    std::unique_ptr<ui::StatusLine> InitStatusLine(const ui::Rect& r) override
    {
        std::vector<ui::StatusDef> defs;
        defs.push_back(ui::StatusDef{
            0,
            0xFFFF,
            {ui::StatusItem{"~Alt-X~ Exit", ui::kbAltX, cmExit}, ui::StatusItem{"~F9~ Make", ui::kbF9, cmFirst}}});
        return std::make_unique<ui::StatusLine>(ui::Rect(0, r.B.Y - 1, r.B.X, r.B.Y), std::move(defs));
    }

    void HandleEvent(ui::Event& event) override
    {
        if (event.What == ui::EventKind::Command && event.Command >= 1000) {
            Commands.push_back(event.Command);
            ClearEvent(event);
            return;
        }
        ui::Application::HandleEvent(event);
    }

    // Every idle tick keeps a copy of the screen, so that a test can look
    // at a menu while it is open.
    void Idle() override
    {
        ui::Application::Idle();
        Snapshot shot;
        for (int y = 0; y < Screen.Size().Y; ++y) {
            shot.Text.push_back(Screen.RowText(y));
            std::vector<std::uint8_t> attrs;
            for (int x = 0; x < Screen.Size().X; ++x)
                attrs.push_back(Screen.AttrAt(x, y));
            shot.Attr.push_back(attrs);
        }
        Snapshots.push_back(shot);
    }

    // Runs the script to its end and draws what is left.
    void RunScript()
    {
        Run();
        Flush();
    }

    struct Snapshot {
        std::vector<std::string> Text;
        std::vector<std::vector<std::uint8_t>> Attr;
    };
    std::vector<Snapshot> Snapshots;
    ui::MemoryScreen& Screen;
    std::vector<std::uint16_t> Commands;
};

// A window that tells when it is destroyed and can refuse to close.
class ProbeWindow : public ui::Window {
public:
    ProbeWindow(const ui::Rect& r, std::string title, int number, bool* destroyed = nullptr)
        : ui::Window(r, std::move(title), number), Destroyed(destroyed)
    {
    }
    ~ProbeWindow() override
    {
        if (Destroyed != nullptr)
            *Destroyed = true;
    }
    bool Valid(std::uint16_t command) override { return command != ui::cmClose || MayClose; }

    bool* Destroyed;
    bool MayClose = true;
};

inline std::string Bytes(std::initializer_list<int> codes)
{
    std::string s;
    for (int c : codes)
        s.push_back(static_cast<char>(c));
    return s;
}

}  // namespace windowtest
