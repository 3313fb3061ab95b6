#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "archive/ArchiveFile.h"
#include "archive/ControlFile.h"
#include "archive/ExtractDirectory.h"
#include "ui/Dialog.h"
#include "ui/ListViewer.h"

namespace ui {
class Program;
class ScrollBar;
class StaticText;
}  // namespace ui

namespace archiveview {

class ArchiverRunner;

// The Extract button's command, a command event that the modal archive
// view handles and clears itself.
constexpr std::uint16_t cmExtract = 2000;

// One stored file of the archive being shown, as the reader listed it, with
// the sysop's mark.
struct ArchiveEntryItem {
    ArchiveEntryItem() = default;
    ArchiveEntryItem(std::string name, std::uint64_t size, std::uint32_t time, bool marked = false,
                     std::string storedName = {}, bool utf8Name = false)
        : Name(std::move(name)),
          Size(size),
          Time(time),
          Marked(marked),
          StoredName(std::move(storedName)),
          Utf8Name(utf8Name)
    {
    }

    std::string Name;
    std::uint64_t Size = 0;
    std::uint32_t Time = 0;  // packed DOS date-time
    bool Marked = false;
    std::string StoredName;  // what the archiver is given, when not the Name
    bool Utf8Name = false;   // the archive declares its names UTF-8
    bool operator==(const ArchiveEntryItem&) const = default;

    const std::string& ArchiverName() const { return StoredName.empty() ? Name : StoredName; }
};

// Whether a host path names a file that extraction must never write: one
// of the own files of a list (the list, its backup, a recovery copy, its
// lock or a save's temporary file). The list windows' layer, which knows
// the lists, answers it.
using ProtectedFileTest = std::function<bool(const std::string& hostPath)>;

// The name column is at least this wide, as wide as the longest name where
// the screen has room, and every name that does not fit is cut at the left.
constexpr std::size_t MinNameWidth = 12;

// The line under the title: where Extract puts the files, cut at the left
// to `width` columns.
std::string ExtractDirectoryLine(std::string_view shownDirectory, std::size_t width);

// `text` in at most `width` columns: whole where it fits, else "..." and
// its end, which holds the file's own name.
std::string LeftCut(std::string_view text, std::size_t width);

// The whole stored path of an item as the screen can show it: code page
// 437 bytes as they are, UTF-8 names with each character the code page
// has as its byte and "?" for the others.
std::string ShownName(const ArchiveEntryItem& item);

// The row of an item: the check mark (0xFB) or a blank, a blank, the name
// (its whole path, cut at the left to `nameWidth`) filled to `nameWidth`,
// two blanks, the size in kilobytes always rounded up (0 bytes show 1 Kb)
// in at least 4 columns, " Kb  ", YY/MM/DD, two blanks, HH:MM:SS.
std::string ArchiveEntryRow(const ArchiveEntryItem& item, std::size_t nameWidth = MinNameWidth);

// The columns a row takes beside its name, with a size of up to 4 digits.
constexpr std::size_t RowWidthBesideName = 31;

// The one-column list of the archive view. It owns the items; Space or a
// double click (cmListItemSelected) toggles the focused item's mark. The
// line it is given shows the focused item's whole path.
class ArchiveEntryList : public ui::ListViewer {
public:
    ArchiveEntryList(const ui::Rect& bounds, ui::ScrollBar* vScrollBar, std::vector<ArchiveEntryItem> items,
                     std::size_t nameWidth = MinNameWidth, ui::StaticText* pathLine = nullptr);

    void HandleEvent(ui::Event& event) override;
    std::string GetText(int item, int maxLen) override;
    void FocusItem(int item) override;

    // The names of the marked items in list order, as the archiver is to be
    // given them (the whole stored path where the listed name is cut).
    std::vector<std::string> MarkedNames() const;
    const std::vector<ArchiveEntryItem>& Items() const { return Entries; }

private:
    void ShowFocusedPath();

    std::vector<ArchiveEntryItem> Entries;
    std::size_t NameWidth;
    ui::StaticText* PathLine;  // a sibling in the same window, or none
};

// The modal window that shows one archive's stored files and extracts the
// marked ones with the archiver that KARVO.CTL names for the archive's type,
// into the directory it shows under its title. It is 51 columns wide, or
// wider, up to `maxWidth`, where the names need it; under the list it shows
// the focused member's whole path. ShowArchive owns it for the time it
// runs in `program`; `runner` runs the archiver.
class ArchiveViewWindow : public ui::Dialog {
public:
    // `archive` is what the listing found out about the file (its type and
    // host path), so that Extract does not look at the file again; left
    // empty, Extract finds it out from the archive's name.
    ArchiveViewWindow(ui::Program& program, ArchiverRunner& runner, std::string archiveName,
                      std::vector<ArchiveEntryItem> items, const archive::ArchiverList& archivers,
                      ProtectedFileTest isProtected, std::string extractDirectory = archive::ExtractDirectory(),
                      archive::ArchiveIdentity archive = {}, int maxWidth = 80);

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
    std::optional<std::vector<std::string>> NamesToExtract() const;

    ui::Program& Host;
    ArchiverRunner& Runner;
    const archive::ArchiverList& Archivers;
    ProtectedFileTest IsProtected;
    archive::ArchiveIdentity Archive;
};

// Lists the archive at `path` (a DOS path) and shows it in an archive view
// until the sysop closes it; Extract runs the archiver through `runner`.
// The archive file is closed before the window opens, so the archiver can
// open it.
void ShowArchive(ui::Program& program, ArchiverRunner& runner, const archive::ArchiverList& archivers,
                 std::string_view path, const ProtectedFileTest& isProtected);

// The box ShowArchive shows for a path that names no archive it can list.
void ReportUnknownArchive(ui::Program& program, std::string_view path);

}  // namespace archiveview
