#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/HelpWindow.h"
#include "ui/Application.h"

namespace platform {
class Clock;
}
namespace filelist {
struct ListContext;
}

namespace app {

class ClockView;
class HeapView;

// The editor's application object: menus and status line, the routing of
// every command (list commands to the active list window, the all-window
// commands to every window), the closing rule, the command interpreter, and
// the clock and free-memory gadgets. main() builds it once.
class ListEditorApp : public ui::Application {
public:
    // Builds the desktop, menu bar and status line.
    ListEditorApp(ui::ScreenBackend& backend, filelist::ListContext& context, const platform::Clock& clock,
                  std::function<std::uint32_t()> freeMemory);
    ~ListEditorApp() override;

    void GetEvent(ui::Event& event) override;
    void HandleEvent(ui::Event& event) override;
    void Idle() override;
    std::unique_ptr<ui::MenuBar> InitMenuBar(const ui::Rect& bounds) override;
    std::unique_ptr<ui::StatusLine> InitStatusLine(const ui::Rect& bounds) override;
    void ScreenResized() override;

    // The rest of the start-up: the area list, then a window for each list
    // the command line named, else the first window or the Open filelist
    // dialog; the gadgets. The About box follows.
    void Start(const std::vector<std::string>& lists = {});
    // Opens a list given by its path: the area whose list it is, else a
    // window over the list and the directory it lies in.
    void OpenListPath(const std::string& listPath);
    void RunCommand(std::string_view tail);
    void OpenList();
    void CloseActiveList();
    void ShowAbout();

    // The window that list commands go to, or none.
    ui::View* ActiveWindow() const;

    // The About box's line on KARVO.CTL ("KARVO.CTL: beside the program").
    std::string ArchiversLine;
    HeapView* Heap = nullptr;
    ClockView* Clock = nullptr;

    // The help for the window that has the focus (a dialog that is up first).
    HelpTopic FocusedTopic() const;

private:
    bool ShowingHelp = false;
    bool RouteCommand(std::uint16_t command, void* info);
    void PlaceGadgets();

    void OpenWindow(int areaIndex);

    filelist::ListContext& Context;
    const platform::Clock& SystemClock;
    std::function<std::uint32_t()> FreeMemory;
};

}  // namespace app
