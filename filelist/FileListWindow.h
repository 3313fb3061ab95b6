#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "filelist/ListTarget.h"
#include "lists/DiskAdditions.h"
#include "lists/LineHistory.h"
#include "lists/ListReader.h"
#include "lists/ListWriter.h"
#include "platform/Files.h"
#include "ui/Window.h"

namespace ui {
class Program;
}

namespace filelist {

class FileListView;
struct ListContext;

// One open area list on the desktop: the area's identity, the window
// number, the changed flag and the view with the lines. It answers the list
// commands that the application delivers to it as notifications, handing
// each to its row of the command table (filelist/ListCommands) with itself
// as the command's target.
class FileListWindow : public ui::Window, public ListTarget {
public:
    // Builds the window for an area and reads its list, telling `progress`
    // how far it got. Check IsUsable() before inserting it: a list that does
    // not fit, or whose reading was stopped, is not opened. The window is
    // shown in `program`, which runs its dialogs.
    FileListWindow(ui::Program& program, ListContext& context, const ui::Rect& bounds, int areaIndex,
                   const lists::LoadProgress& progress = {});
    ~FileListWindow() override;

    void HandleEvent(ui::Event& event) override;
    // "line 12,345 of 50,000" for a list of PositionShownFrom lines or more.
    std::string GetPositionText(int maxSize) override;

    static constexpr std::size_t PositionShownFrom = 1000;

    // Closing and quitting ask first when the list has unsaved changes, and
    // refuse when the sysop cancels or the save fails.
    bool Valid(std::uint16_t command) override;

    // Whether the list could be read into the window.
    bool IsUsable() const { return Loaded.Usable(); }
    // How reading the list went.
    const lists::LoadResult& LoadOutcome() const { return Loaded; }
    // Whether the sysop stopped the reading of the list.
    bool WasCancelled() const { return Loaded.Cancelled; }
    // Why the list could not be read at all (no window is then shown), and
    // why its file directory could not be read; "" when they could.
    const std::string& Problem() const { return ReadProblem; }
    const std::string& DirectoryProblem() const { return FileDirectoryProblem; }

    // Asks about unsaved changes (Yes saves, No discards, Cancel or Escape
    // keeps the window) and closes the window unless that refused; true when
    // it closed. A closed window has left the desktop and is destroyed
    // between two events of the program's loop.
    bool CloseList();

    // The view of the lines.
    FileListView& View() { return *ListView; }
    const FileListView& View() const { return *ListView; }

    // What the list commands work on.
    const lists::LineStore& Lines() const override;
    bool ChangeLines(ListChange what, const std::function<bool(lists::LineStore&)>& change) override;
    UndoOutcome UndoLastChange() override;
    bool RedoUndoneChange() override;
    void EndHistoryAtFileChange(const std::string& command) override;
    int CurrentLine() const override;
    ListFocus Focus() const override;
    int VisibleRows() const override;
    void SetFocus(const ListFocus& focus) override;
    void MoveDown() override;
    void Redraw() override;
    int AreaIndex() const override { return Area; }
    const std::string& ListTitle() const override { return Title; }
    const std::string& FileDirectory() const override { return Directory; }
    const std::string& ListPath() const override { return List; }
    bool IsModified() const override { return Modified; }
    void SetModified(bool modified = true) override;
    // Saves the list under its lock; false when it was not saved (a
    // failure, shown to the sysop; the sysop kept a list changed on disk by
    // someone else, or gave up on one that another karvo was saving).
    bool SaveList() override;
    const std::optional<platform::FileStamp>& DiskVersionSeen() const override { return DiskVersion; }
    bool MayReplaceListOnDisk() override;
    void MarkSaved(const std::optional<platform::FileStamp>& version) override;
    void BringToFront() override { Select(); }
    ui::Program& Program() const override { return Host; }
    ListContext& Context() const override { return Shared; }
    ListTarget* WindowForArea(int areaIndex, const std::function<bool(const ListTarget&)>& fits) override;

protected:
    void Closed() override;

private:
    // Keeps the bottom edge's bar clear of the position text and draws it.
    void ShowPosition();
    std::string PositionText(std::size_t line, int maxSize) const;
    // The "Save it?" question for unsaved changes; true when the window may go.
    bool MayDiscardChanges();
    void RememberDiskVersion();
    // Puts the cursor on the line, scrolling it into the middle of the view
    // when it lies outside.
    void ShowLine(std::size_t line);
    // After an undo or a redo: the view shows the lines with the cursor at
    // the change, and the list takes the modified state the step gives.
    void ShowTakenBack(const lists::LineHistory::Undone& step);
    // What a save does with a list someone else changed on disk: asks the
    // sysop, and takes the entries added there into the lines.
    lists::DiskChangeHandling MakeDiskChangeHandling();
    lists::DiskChangeAnswer AskAboutDiskChange(const lists::DiskAdditions& additions);
    bool TakeInDiskAdditions(const lists::DiskAdditions& additions);

    ui::Program& Host;
    ListContext& Shared;
    int Area = 0;
    std::string Directory;
    std::string List;
    std::string ReadProblem;
    std::string FileDirectoryProblem;
    bool Modified = false;
    FileListView* ListView = nullptr;
    lists::LoadResult Loaded;
    ui::ScrollBar* HBar = nullptr;
    bool CloseAgreed = false;  // the question was answered for this close
    bool NumberGiven = false;  // back to the number set, at close
    // Whether a change of the lines is under way, and whether its lines
    // were saved with it (ChangeLines).
    bool Changing = false;
    bool SavedInChange = false;
    // The undo of the line changes, and the command whose change of files
    // on disk ended it (during a change, until it ends).
    lists::LineHistory History;
    std::string FilesChangedInChange;
    std::string FilesChangedBy;
    // The list file as this window last read or wrote it (none when it
    // did not exist), to notice a save by someone else.
    std::optional<platform::FileStamp> DiskVersion;
    // The lines of that version, in the compact form that tells entries
    // added on disk since, and whether the window has saved it.
    lists::ListBase DiskBase;
    bool SavedSinceRead = false;
};

// Builds a list window for an area, with the reading's progress in the
// status line when it takes long (Escape stops it), and, when its list does
// not fit, tells the sysop and gives none. A stopped reading gives none.
std::unique_ptr<FileListWindow> OpenListWindow(ui::Program& program, ListContext& context, const ui::Rect& bounds,
                                               int areaIndex);

}  // namespace filelist
