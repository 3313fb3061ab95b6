#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "lists/ListReader.h"
#include "platform/Files.h"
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

    // Saves the list; false when it was not saved (a failure, shown to the
    // sysop, or the sysop kept a list changed on disk by someone else).
    bool SaveList();
    void CloseList();
    void MarkLine();
    void UnmarkAll();
    void AnswerQuery(WindowQuery& query);
    void SetModified() { Modified = true; }

    int AreaIndex = 0;
    std::string FileDirectory;
    std::string ListPath;
    // Why the list could not be read at all (no window is then shown), and
    // why its file directory could not be read, when they could not.
    std::string Problem;
    std::string DirectoryProblem;
    bool Modified = false;
    FileListView* View = nullptr;
    ListContext& Context;

protected:
    void Closed() override;

private:
    void RememberDiskVersion();

    bool Usable = true;
    bool Cancelled = false;
    bool NumberGiven = false;   // back to the number set, at close
    // The list file as this window last read or wrote it (none when it
    // did not exist), to notice a save by someone else.
    std::optional<platform::FileStamp> DiskVersion;
};

// True, after telling the sysop (when there is a program), when the area's file directory cannot be
// read (or lies on an unmapped drive): `command` then does nothing, since
// such a directory would look empty.
bool RefuseUnreadableArea(ui::Program* program, const FileListWindow& window, std::string_view command);

// Builds a list window for an area, with the reading's progress in the
// status line when it takes long (Escape stops it), and, when its list does
// not fit, tells the sysop and gives none. A stopped reading gives none.
std::unique_ptr<FileListWindow> OpenListWindow(ui::Program& program, ListContext& context, const ui::Rect& bounds,
                                               int areaIndex);

}  // namespace filelist
