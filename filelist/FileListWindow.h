#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "lists/ListReader.h"
#include "ui/Window.h"

namespace ui {
class Program;
}

namespace filelist {

class FileListView;
struct ListContext;
struct WindowQuery;

// One open area list on the desktop: the area's identity, the window
// number, the changed flag and the view with the lines. It answers the list
// commands that the application delivers to it as notifications.
class FileListWindow : public ui::Window {
public:
    // Builds the window for an area and reads its list, telling `progress`
    // how far it got. Check IsUsable() before inserting it: a list that does
    // not fit, or whose reading was stopped, is not opened.
    FileListWindow(ListContext& context, const ui::Rect& bounds, int areaIndex, const LoadProgress& progress = {});
    ~FileListWindow() override;

    void HandleEvent(ui::Event& event) override;

    // Whether the list could be read into the window.
    bool IsUsable() const { return Usable; }
    // Whether the sysop stopped the reading of the list.
    bool WasCancelled() const { return Cancelled; }

    void SaveList();
    void CloseList();
    void MarkLine();
    void UnmarkAll();
    void AnswerQuery(WindowQuery& query);
    void SetModified() { Modified = true; }

    int AreaIndex = 0;
    std::string FileDirectory;
    std::string ListPath;
    bool Modified = false;
    FileListView* View = nullptr;
    ListContext& Context;

protected:
    void Closed() override;

private:
    bool Usable = true;
    bool Cancelled = false;
    bool NumberGiven = false;   // back to the number set, at close
};

// Builds a list window for an area, with the reading's progress in the
// status line when it takes long (Escape stops it), and, when its list does
// not fit, tells the sysop and gives none. A stopped reading gives none.
std::unique_ptr<FileListWindow> OpenListWindow(ui::Program& program, ListContext& context, const ui::Rect& bounds,
                                               int areaIndex);

}  // namespace filelist
