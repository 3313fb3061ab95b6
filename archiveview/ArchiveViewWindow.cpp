#include "archiveview/ArchiveViewWindow.h"

#include <cstdio>
#include <memory>

#include "archive/ArchiveDirectory.h"
#include "archive/ArchiveIoError.h"
#include "archiveview/ExtractFromArchive.h"
#include "platform/AsciiText.h"
#include "ui/Button.h"
#include "ui/Commands.h"
#include "ui/MessageBox.h"
#include "ui/Program.h"
#include "ui/ScrollBar.h"
#include "ui/StaticText.h"

namespace archiveview {

namespace {

constexpr char CheckMark = '\xFB';
constexpr std::size_t MarkedNameWidth = 14;

// The date-time fields straight from their bits, so that every field keeps
// its two digits whatever a damaged header holds.
std::string DateTimeText(std::uint32_t packed)
{
    const unsigned date = packed >> 16;
    const unsigned time = packed & 0xFFFFu;
    using platform::TwoDigits;
    return TwoDigits(1980 + (date >> 9)) + "/" + TwoDigits((date >> 5) & 0x0Fu) + "/" + TwoDigits(date & 0x1Fu) + "  " +
           TwoDigits(time >> 11) + ":" + TwoDigits((time >> 5) & 0x3Fu) + ":" + TwoDigits((time & 0x1Fu) * 2);
}

struct Listing {
    std::vector<ArchiveEntryItem> Items;
    bool Opened = false;
    bool ReadFailed = false;
};

Listing ReadListing(std::string_view path)
{
    Listing listing;
    archive::ArchiveDirectory directory;
    try {
        if (!directory.Open(path))
            return listing;
        listing.Opened = true;
        archive::ArchiveEntry entry;
        for (directory.First(entry); !entry.Name.empty(); directory.Next(entry))
            listing.Items.push_back({entry.Name, entry.Size, entry.Time, false, entry.StoredName});
    } catch (const archive::ArchiveIoError&) {
        // One damaged upload must not end the editor: what was read is shown.
        listing.ReadFailed = true;
    }
    return listing;
}

}  // namespace

std::string ArchiveEntryRow(const ArchiveEntryItem& item)
{
    std::string row = item.Marked ? std::string{CheckMark, ' '} : std::string("  ");
    row += item.Name;
    if (row.size() < MarkedNameWidth)
        row.append(MarkedNameWidth - row.size(), ' ');
    char size[24];
    std::snprintf(size, sizeof size, "%4llu", static_cast<unsigned long long>(item.Size / 1024) + 1);
    return row + "  " + size + " Kb  " + DateTimeText(item.Time);
}

ArchiveEntryList::ArchiveEntryList(const ui::Rect& bounds, ui::ScrollBar* vScrollBar,
                                   std::vector<ArchiveEntryItem> items)
    : ui::ListViewer(bounds, 1, nullptr, vScrollBar), Entries(std::move(items))
{
    SetRange(static_cast<int>(Entries.size()));
}

std::string ArchiveEntryList::GetText(int item, int maxLen)
{
    if (item < 0 || static_cast<std::size_t>(item) >= Entries.size() || maxLen <= 0)
        return {};
    return ArchiveEntryRow(Entries[static_cast<std::size_t>(item)]).substr(0, static_cast<std::size_t>(maxLen));
}

void ArchiveEntryList::HandleEvent(ui::Event& event)
{
    ui::ListViewer::HandleEvent(event);
    if (event.What != ui::EventKind::Broadcast || event.Command != ui::cmListItemSelected || event.Info != this)
        return;
    if (Focused >= 0 && static_cast<std::size_t>(Focused) < Entries.size()) {
        ArchiveEntryItem& item = Entries[static_cast<std::size_t>(Focused)];
        item.Marked = !item.Marked;
        DrawView();
    }
    ClearEvent(event);
}

std::vector<std::string> ArchiveEntryList::MarkedNames() const
{
    std::vector<std::string> names;
    for (const ArchiveEntryItem& item : Entries)
        if (item.Marked)
            names.push_back(item.StoredName.empty() ? item.Name : item.StoredName);
    return names;
}

std::string ExtractDirectoryLine(std::string_view shownDirectory, std::size_t width)
{
    const std::string lead = "Extract to ";
    std::string line = lead + std::string(shownDirectory);
    if (line.size() > width && width > lead.size() + 3)
        line = lead + "..." + std::string(shownDirectory.substr(shownDirectory.size() - (width - lead.size() - 3)));
    return line.substr(0, width);
}

ArchiveViewWindow::ArchiveViewWindow(std::string archiveName, std::vector<ArchiveEntryItem> items,
                                     const archive::ArchiverList& archivers, std::string extractDirectory)
    : ui::Dialog(ui::Rect(12, 3, 63, 19), archiveName),
      ArchiveName(std::move(archiveName)),
      ExtractTo(std::move(extractDirectory)),
      Archivers(archivers)
{
    Options |= ui::option::Centered;
    Insert(std::make_unique<ui::StaticText>(ui::Rect(3, 1, 48, 2),
                                            ExtractDirectoryLine(archive::ShownDirectory(ExtractTo), 45)));
    ui::ScrollBar& bar = Insert(std::make_unique<ui::ScrollBar>(ui::Rect(48, 2, 49, 12)));
    List = &Insert(std::make_unique<ArchiveEntryList>(ui::Rect(3, 2, 48, 12), &bar, std::move(items)));
    Insert(std::make_unique<ui::Button>(ui::Rect(6, 13, 17, 15), "~E~xtract", cmExtract, ui::bfNormal));
    Insert(std::make_unique<ui::Button>(ui::Rect(29, 13, 40, 15), "~C~lose", ui::cmCancel, ui::bfDefault));
    List->Select();
}

void ArchiveViewWindow::HandleEvent(ui::Event& event)
{
    ui::Dialog::HandleEvent(event);
    if (event.What == ui::EventKind::Command && event.Command == cmExtract) {
        Extract();
        ClearEvent(event);
    }
}

void ArchiveViewWindow::Extract()
{
    ui::Program* program = GetProgram();
    if (program == nullptr)
        return;
    if (!archive::IsExistingDirectory(ExtractTo)) {
        ReportMissingDirectory(*program, ExtractTo);
        return;
    }
    const archive::ArchiverCommand command =
        BuildExtractCommand(*program, Archivers, ArchiveName, List->MarkedNames(), ExtractTo);
    if (command.Command.empty()) {
        // A reason given already (members refused, a command too long) is
        // the whole answer.
        if (command.Warning.empty())
            ui::ShowWarning(*program, "Don't know how to handle this archive", ui::MessageLayout::AsWritten);
        return;
    }
    RunArchiver(*program, command);
}

void ShowArchive(ui::Program& program, const archive::ArchiverList& archivers, std::string_view path)
{
    Listing listing = ReadListing(path);
    if (!listing.Opened) {
        ReportUnknownArchive(program, path);
        return;
    }
    if (listing.ReadFailed)
        ui::ShowWarning(program,
                        "Error reading " + std::string(path) + ". Only the files listed before the error are shown.");
    program.ExecuteDialog(std::make_unique<ArchiveViewWindow>(std::string(path), std::move(listing.Items), archivers));
}

void ReportUnknownArchive(ui::Program& program, std::string_view path)
{
    ui::ShowWarning(program, "Cannot identify " + std::string(path) + " as a known archive.");
}

}  // namespace archiveview
