#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "archive/ControlFile.h"
#include "archive/ExtractDirectory.h"
#include "ui/Dialog.h"
#include "ui/ListViewer.h"

namespace ui {
class Program;
class ScrollBar;
}  // namespace ui

namespace archiveview {

// The Extract button's command. It shares its number with the list windows'
// cmFindWindow broadcast, but it is a command event that the modal archive
// view handles and clears itself, so the two never meet.
constexpr std::uint16_t cmExtract = 2000;

// One stored file of the archive being shown, as the reader listed it, with
// the sysop's mark.
struct ArchiveEntryItem {
    ArchiveEntryItem() = default;
    ArchiveEntryItem(std::string name, std::uint64_t size, std::uint32_t time, bool marked = false,
                     std::string storedName = {})
        : Name(std::move(name)), Size(size), Time(time), Marked(marked), StoredName(std::move(storedName))
    {
    }

    std::string Name;
    std::uint64_t Size = 0;
    std::uint32_t Time = 0;  // packed DOS date-time
    bool Marked = false;
    std::string StoredName;  // what the archiver is given, when not the Name
    bool operator==(const ArchiveEntryItem&) const = default;
};

// Whether a host path names a file that extraction must never write: one
// of the own files of a list (the list, its backup, a recovery copy, its
// lock or a save's temporary file). The list windows' layer, which knows
// the lists, answers it.
using ProtectedFileTest = std::function<bool(const std::string& hostPath)>;

// The line under the title: where Extract puts the files, cut at the left
// to `width` columns.
std::string ExtractDirectoryLine(std::string_view shownDirectory, std::size_t width);

// The row of an item: the check mark (0xFB) or a blank, a blank, the name
// filled to column 14, two blanks, the size in kilobytes always rounded up
// (0 bytes show 1 Kb) in at least 4 columns, " Kb  ", YY/MM/DD, two blanks,
// HH:MM:SS.
std::string ArchiveEntryRow(const ArchiveEntryItem& item);

// The one-column list of the archive view. It owns the items; Space or a
// double click (cmListItemSelected) toggles the focused item's mark.
class ArchiveEntryList : public ui::ListViewer {
public:
    ArchiveEntryList(const ui::Rect& bounds, ui::ScrollBar* vScrollBar, std::vector<ArchiveEntryItem> items);

    void HandleEvent(ui::Event& event) override;
    std::string GetText(int item, int maxLen) override;

    // The names of the marked items in list order, as the archiver is to be
    // given them (the whole stored path where the listed name is cut).
    std::vector<std::string> MarkedNames() const;
    const std::vector<ArchiveEntryItem>& Items() const { return Entries; }

private:
    std::vector<ArchiveEntryItem> Entries;
};

// The modal window that shows one archive's stored files and extracts the
// marked ones with the archiver that KARVO.CTL names for the archive's type,
// into the directory it shows under its title. ShowArchive owns it for the
// time it runs.
class ArchiveViewWindow : public ui::Dialog {
public:
    ArchiveViewWindow(std::string archiveName, std::vector<ArchiveEntryItem> items,
                      const archive::ArchiverList& archivers, ProtectedFileTest isProtected,
                      std::string extractDirectory = archive::ExtractDirectory());

    void HandleEvent(ui::Event& event) override;
    // Runs the archiver on the marked members (on every member when none is
    // marked); the window stays open and keeps its marks. A member that
    // would be written over a list's own file is refused, and the sysop is
    // asked before files already in the directory are written over.
    void Extract();

    std::string ArchiveName;
    std::string ExtractTo;  // a DOS directory path ending with a separator
    ArchiveEntryList* List = nullptr;

private:
    // The names to hand to the archiver, less those refused (and named to
    // the sysop) because they would be written over a list's own file;
    // nothing when the extraction is off.
    std::optional<std::vector<std::string>> NamesToExtract(ui::Program& program) const;

    const archive::ArchiverList& Archivers;
    ProtectedFileTest IsProtected;
};

// Lists the archive at `path` (a DOS path) and shows it in an archive view
// until the sysop closes it. The archive file is closed before the window
// opens, so the archiver can open it.
void ShowArchive(ui::Program& program, const archive::ArchiverList& archivers, std::string_view path,
                 const ProtectedFileTest& isProtected);

// The box ShowArchive shows for a path that names no archive it can list.
void ReportUnknownArchive(ui::Program& program, std::string_view path);

}  // namespace archiveview
