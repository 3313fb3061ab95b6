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
    FileListWindow(ListContext& context, const ui::Rect& bounds, int areaIndex,
                   const lists::LoadProgress& progress = {});
    ~FileListWindow() override;

    void HandleEvent(ui::Event& event) override;
    // "line 12,345 of 50,000" for a list of PositionShownFrom lines or more.
    std::string GetPositionText(int maxSize) override;

    static constexpr std::size_t PositionShownFrom = 1000;

    // Closing and quitting ask first when the list has unsaved changes, and
    // refuse when the sysop cancels or the save fails.
    bool Valid(std::uint16_t command) override;
    bool IsModified() const override { return Modified; }

    // Whether the list could be read into the window.
    bool IsUsable() const { return Loaded.Usable(); }
    // How reading the list went.
    const lists::LoadResult& LoadOutcome() const { return Loaded; }
    // Whether the sysop stopped the reading of the list.
    bool WasCancelled() const { return Loaded.Cancelled; }

    // Saves the list under its lock; false when it was not saved (a
    // failure, shown to the sysop; the sysop kept a list changed on disk by
    // someone else, or gave up on one that another karvo was saving).
    bool SaveList();
    // Asks about unsaved changes (Yes saves, No discards, Cancel or Escape
    // keeps the window) and closes the window unless that refused; true when
    // it closed. A closed window has left the desktop and is destroyed
    // between two events of the program's loop.
    bool CloseList();
    void MarkLine();
    void UnmarkAll();
    void AnswerQuery(WindowQuery& query);
    // Sets or clears the changed flag and redraws the frame's mark.
    void SetModified(bool modified = true);
    // The list file as this window last read or wrote it (none: there was
    // no file), to tell a save by someone else.
    const std::optional<platform::FileStamp>& DiskVersionSeen() const { return DiskVersion; }
    // After the list was written as `version` by a save of this window's
    // lines: the changes are saved.
    void MarkSaved(const std::optional<platform::FileStamp>& version);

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
    // Keeps the bottom edge's bar clear of the position text and draws it.
    void ShowPosition();
    std::string PositionText(std::size_t line, int maxSize) const;
    // The "Save it?" question for unsaved changes; true when the window may go.
    bool MayDiscardChanges();
    void RememberDiskVersion();

    lists::LoadResult Loaded;
    ui::ScrollBar* HBar = nullptr;
    bool CloseAgreed = false;  // the question was answered for this close
    bool NumberGiven = false;  // back to the number set, at close
    // The list file as this window last read or wrote it (none when it
    // did not exist), to notice a save by someone else.
    std::optional<platform::FileStamp> DiskVersion;
};

// A question about a list for a message box: the list's path, its end
// kept where it would leave the question no room, then the question.
std::string ListQuestion(std::string_view listPath, std::string_view question);

// A warning about a list, in the standard box when it fits there, else in
// a box wide and high enough for it (one that names a list, a copy and
// files, or a long host path).
void ShowListWarning(ui::Program& program, std::string_view text);

// The questions of a save that met another one. Each names the list (its
// path shortened to fit the box) and gives true when the sysop answers Yes;
// without a program there is nobody to ask, and the answer is No.
// "... is being saved by another karvo; try again?" (or by another window
// of this one, `here`):
bool AskToTryAgain(ui::Program* program, std::string_view listPath, bool here);
// "... has been changed on disk since it was read. Overwrite it?":
bool AskToOverwrite(ui::Program* program, std::string_view listPath);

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
