#pragma once

#include <algorithm>
#include <functional>
#include <optional>
#include <string>

#include "lists/LineHistory.h"
#include "lists/LineStore.h"
#include "platform/Files.h"

namespace ui {
class Program;
}

namespace filelist {

struct ListContext;

// Where the focus of a list stands: the line at the top of the view and the
// cursor's row below it.
struct ListFocus {
    int TopLine = 0;
    int CursorRow = 0;
    bool operator==(const ListFocus&) const = default;
};

// What a change of a list touches: its lines, which are saved with the list
// (so the list is modified afterwards), or only their marks, which never are.
enum class ListChange { Lines, Marks };

// What undoing the last change of the lines met: the change undone, or
// where the history stops (with the command whose change of files on disk
// ended it).
struct UndoOutcome {
    bool Undone = false;
    lists::LineHistory::Beginning Stop = lists::LineHistory::Beginning::Opened;
    std::string FilesChangedBy;
};

// One list window as the list commands see it: its lines and the one step
// that changes them, its focus and drawing, its area, its modified mark and
// save state, the program that runs dialogs and asks the sysop, and what
// every window of the run shares. FileListWindow implements it and hands it
// to the command it dispatches (filelist/ListCommands); the window number
// set holds the open windows by it.
class ListTarget {
public:
    // The lines, to read; they change only through ChangeLines.
    virtual const lists::LineStore& Lines() const = 0;
    // The one step every change of the list passes through (an undo of line
    // changes is kept here): `change` edits the store and says whether it
    // changed anything; a change is then drawn and, when it touched the
    // lines, marks the list modified, unless the lines were saved with it
    // (a change of files on disk writes its lists at once, DiskChange).
    // Gives whether anything changed.
    virtual bool ChangeLines(ListChange what, const std::function<bool(lists::LineStore&)>& change) = 0;

    // Undoes the newest change of the lines (back to the last save, never
    // past a change of files on disk), redraws them with the cursor near
    // it and gives the list back its modified state of before the change.
    virtual UndoOutcome UndoLastChange() = 0;
    // Does again the change undone last, while no other change came after
    // it; false when there is none.
    virtual bool RedoUndoneChange() = 0;
    // After `command` changed files on disk and wrote this list with them:
    // no undo may reach back past it, or the lines and files would part.
    virtual void EndHistoryAtFileChange(const std::string& command) = 0;

    // The focused line, kept inside the list.
    virtual int CurrentLine() const = 0;
    virtual ListFocus Focus() const = 0;
    // How many rows of lines the view shows.
    virtual int VisibleRows() const = 0;
    // Scrolls to focus.TopLine (as far as the view can) and puts the cursor
    // on the line TopLine + CursorRow; a line above the view leaves the
    // cursor above it, for MoveDown to bring back.
    virtual void SetFocus(const ListFocus& focus) = 0;
    // Moves the focus one line down, as the Down key does.
    virtual void MoveDown() = 0;
    // Draws the lines again, unless drawing is suspended.
    virtual void Redraw() = 0;

    // The area: its index in the area list, the window's title, its file
    // directory (a DOS path ending in a separator) and its list.
    virtual int AreaIndex() const = 0;
    virtual const std::string& ListTitle() const = 0;
    virtual const std::string& FileDirectory() const = 0;
    virtual const std::string& ListPath() const = 0;

    // Whether the lines hold changes not saved yet; setting it redraws the
    // frame's mark.
    virtual bool IsModified() const = 0;
    virtual void SetModified(bool modified = true) = 0;
    // Saves the list under its lock (asking when another save met it);
    // false when it was not saved.
    virtual bool SaveList() = 0;
    // The list file as this window last read or wrote it (none: there was
    // no file), to tell a save by someone else.
    virtual const std::optional<platform::FileStamp>& DiskVersionSeen() const = 0;
    // For a caller that holds the list's lock and is about to write the
    // lines: whether they may replace the list on disk. A list someone else
    // saved meanwhile is met as SaveList meets it: the same lines go without
    // a question; entries only added are named, and taking them in puts
    // them into the lines (through ChangeLines); one changed otherwise may
    // be overwritten. False when the sysop keeps the disk's list.
    virtual bool MayReplaceListOnDisk() = 0;
    // After the list was written as `version` with these lines: they are saved.
    virtual void MarkSaved(const std::optional<platform::FileStamp>& version) = 0;
    // Brings the window to the front, so that a question about its list
    // stands over it.
    virtual void BringToFront() = 0;

    // The program that runs the dialogs and asks the sysop, and what the
    // windows of the run share.
    virtual ui::Program& Program() const = 0;
    virtual ListContext& Context() const = 0;

    // The window of another area for lines of this one: the first open one
    // (by number) that shows the area, else one opened on the desktop.
    // `fits` decides whether it will do; an opened window it refuses is
    // not shown. None when no window would do or the list could not be
    // opened.
    virtual ListTarget* WindowForArea(int areaIndex, const std::function<bool(const ListTarget&)>& fits) = 0;

protected:
    ~ListTarget() = default;
};

// Focuses `line` and redraws; a line outside the view is scrolled into its
// middle, so that what comes around a found line shows too.
inline void FocusFoundLine(ListTarget& target, int line)
{
    const int rows = std::max(1, target.VisibleRows());
    int top = target.Focus().TopLine;
    if (line < top || line >= top + rows)
        top = std::max(0, line - rows / 2);
    target.SetFocus({top, line - top});
    target.Redraw();
}

}  // namespace filelist
