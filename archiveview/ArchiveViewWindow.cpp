#include "archiveview/ArchiveViewWindow.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <memory>
#include <optional>

#include "archive/ArchiveDirectory.h"
#include "archive/ArchiveIoError.h"
#include "archive/ArchiverCommand.h"
#include "archiveview/ArchiveMessages.h"
#include "archiveview/ExtractFromArchive.h"
#include "commands/Commands.h"
#include "platform/AsciiText.h"
#include "platform/Cp437.h"
#include "platform/NameTally.h"
#include "ui/Button.h"
#include "ui/Commands.h"
#include "ui/MessageBox.h"
#include "ui/Program.h"
#include "ui/ScrollBar.h"
#include "ui/StaticText.h"

namespace archiveview {

namespace {

constexpr char CheckMark = '\xFB';
constexpr std::string_view CutMark = "...";
constexpr int MinWindowWidth = 51;
constexpr int WindowHeight = 16;
// The list and the lines above and below it leave three columns at the
// left and, for the scroll bar and the frame, three at the right.
constexpr int LeftColumns = 3;
constexpr int RightColumns = 3;
constexpr char Unshown = '?';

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

// The length of the UTF-8 sequence that `lead` starts, 0 for a byte that
// starts none.
std::size_t SequenceLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

std::string Utf8AsCp437(std::string_view text)
{
    std::string shown;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = SequenceLength(static_cast<unsigned char>(text[i]));
        char32_t character = length == 1 ? static_cast<unsigned char>(text[i]) : 0;
        bool valid = length != 0 && i + length <= text.size();
        if (valid && length > 1) {
            character = static_cast<unsigned char>(text[i]) & (0x7Fu >> length);
            for (std::size_t k = 1; k < length; ++k) {
                const unsigned char next = static_cast<unsigned char>(text[i + k]);
                valid = valid && (next & 0xC0u) == 0x80u;
                character = (character << 6) | (next & 0x3Fu);
            }
        }
        if (!valid) {
            shown += Unshown;
            ++i;
            continue;
        }
        const std::optional<std::uint8_t> byte = platform::UnicodeToCp437(character);
        shown += byte && *byte >= 0x20 ? static_cast<char>(*byte) : Unshown;
        i += length;
    }
    return shown;
}

struct Listing {
    std::vector<ArchiveEntryItem> Items;
    archive::ArchiveIdentity Archive;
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
        listing.Archive = directory.Identity();
        archive::ArchiveEntry entry;
        for (directory.First(entry); !entry.Name.empty(); directory.Next(entry))
            listing.Items.push_back({entry.Name, entry.Size, entry.Time, false, entry.StoredName, entry.Utf8Name});
        listing.ReadFailed = directory.EndedAtDamage();
    } catch (const archive::ArchiveIoError&) {
        // One damaged upload must not end the editor: what was read is shown.
        listing.ReadFailed = true;
    }
    return listing;
}

// Where the archiver may write a member in `directory` (a host path ending
// with "/"): under its last component, as templates that drop the paths
// write it (unzip -j, arj e), and under its whole stored path. A name that
// leads outside is never handed over, so only its last component counts.
std::vector<std::string> TargetsOf(const std::string& directory, std::string_view name)
{
    std::vector<std::string> targets;
    const std::size_t cut = name.find_last_of("/\\");
    const std::string_view last = cut == std::string_view::npos ? name : name.substr(cut + 1);
    if (!last.empty())
        targets.push_back(directory + std::string(last));
    if (cut != std::string_view::npos && archive::IsSafeMemberName(name)) {
        std::string whole(name);
        std::replace(whole.begin(), whole.end(), '\\', '/');
        targets.push_back(directory + whole);
    }
    return targets;
}

std::vector<std::string> EveryName(const std::vector<ArchiveEntryItem>& items)
{
    std::vector<std::string> names;
    for (const ArchiveEntryItem& item : items)
        names.push_back(item.ArchiverName());
    return names;
}

// "A, B, C" for a message, the first few of many names and how many more.
std::string NameList(const std::vector<std::string>& names)
{
    // The box is as wide as the screen: it names more than most.
    constexpr std::size_t Shown = 8;
    std::vector<std::string> visible;
    visible.reserve(names.size());
    for (const std::string& name : names)
        visible.push_back(archive::VisibleName(name));
    return platform::NamesForMessage(visible, Shown);
}

// The files already in the directory that writing the members would
// replace, as names within the directory. A directory by a member's path is
// not replaced: the archiver writes into it.
std::vector<std::string> FilesWrittenOver(const std::string& directory, const std::vector<std::string>& members)
{
    std::vector<std::string> found;
    for (const std::string& member : members) {
        for (const std::string& target : TargetsOf(directory, member)) {
            std::error_code error;
            const std::filesystem::file_status status = std::filesystem::symlink_status(target, error);
            if (error || !std::filesystem::exists(status) || std::filesystem::is_directory(status))
                continue;
            const std::string name = target.substr(directory.size());
            if (std::find(found.begin(), found.end(), name) == found.end())
                found.push_back(name);
        }
    }
    return found;
}

std::size_t LongestName(const std::vector<ArchiveEntryItem>& items)
{
    std::size_t longest = 0;
    for (const ArchiveEntryItem& item : items)
        longest = std::max(longest, ShownName(item).size());
    return longest;
}

// The columns beside the name, with the size column's digits past its
// four for a member of 10 MB or more.
std::size_t WidthBesideName(const std::vector<ArchiveEntryItem>& items)
{
    std::uint64_t largest = 0;
    for (const ArchiveEntryItem& item : items)
        largest = std::max(largest, item.Size / 1024 + 1);
    std::size_t digits = 1;
    for (; largest >= 10; largest /= 10)
        ++digits;
    return RowWidthBesideName + (digits > 4 ? digits - 4 : 0);
}

int WindowWidth(const std::vector<ArchiveEntryItem>& items, int maxWidth)
{
    const std::size_t row = WidthBesideName(items) + std::max(MinNameWidth, LongestName(items));
    const int wanted = LeftColumns + RightColumns + static_cast<int>(row);
    return std::max(MinWindowWidth, std::min(wanted, maxWidth));
}

}  // namespace

std::string LeftCut(std::string_view text, std::size_t width)
{
    if (text.size() <= width)
        return std::string(text);
    if (width <= CutMark.size())
        return std::string(text.substr(text.size() - width));
    return std::string(CutMark) + std::string(text.substr(text.size() - (width - CutMark.size())));
}

std::string ShownName(const ArchiveEntryItem& item)
{
    return item.Utf8Name ? Utf8AsCp437(item.ArchiverName()) : item.ArchiverName();
}

std::string ArchiveEntryRow(const ArchiveEntryItem& item, std::size_t nameWidth)
{
    std::string row = item.Marked ? std::string{CheckMark, ' '} : std::string("  ");
    const std::string name = LeftCut(ShownName(item), nameWidth);
    row += name + std::string(nameWidth - name.size(), ' ');
    char size[24];
    std::snprintf(size, sizeof size, "%4llu", static_cast<unsigned long long>(item.Size / 1024) + 1);
    return row + "  " + size + " Kb  " + DateTimeText(item.Time);
}

ArchiveEntryList::ArchiveEntryList(const ui::Rect& bounds, ui::ScrollBar* vScrollBar,
                                   std::vector<ArchiveEntryItem> items, std::size_t nameWidth, ui::StaticText* pathLine)
    : ui::ListViewer(bounds, 1, nullptr, vScrollBar),
      Entries(std::move(items)),
      NameWidth(nameWidth),
      PathLine(pathLine)
{
    SetRange(static_cast<int>(Entries.size()));
    ShowFocusedPath();
}

std::string ArchiveEntryList::GetText(int item, int maxLen)
{
    if (item < 0 || static_cast<std::size_t>(item) >= Entries.size() || maxLen <= 0)
        return {};
    return ArchiveEntryRow(Entries[static_cast<std::size_t>(item)], NameWidth)
        .substr(0, static_cast<std::size_t>(maxLen));
}

void ArchiveEntryList::FocusItem(int item)
{
    ui::ListViewer::FocusItem(item);
    ShowFocusedPath();
}

void ArchiveEntryList::ShowFocusedPath()
{
    if (PathLine == nullptr)
        return;
    const bool any = Focused >= 0 && static_cast<std::size_t>(Focused) < Entries.size();
    const std::string path = any ? ShownName(Entries[static_cast<std::size_t>(Focused)]) : std::string();
    PathLine->Text = LeftCut(path, static_cast<std::size_t>(std::max(0, PathLine->Size().X)));
    PathLine->DrawView();
}

void ArchiveEntryList::HandleEvent(ui::Event& event)
{
    ui::ListViewer::HandleEvent(event);
    if (event.What != ui::EventKind::Broadcast || event.Command != ui::cmListItemSelected || event.Subject != this)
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
            names.push_back(item.ArchiverName());
    return names;
}

std::string ExtractDirectoryLine(std::string_view shownDirectory, std::size_t width)
{
    const std::string lead = "Extract to ";
    std::string line = lead + std::string(shownDirectory);
    // The lead takes 11 columns and the dots 3, so at width 45 a directory longer than 34
    // characters keeps its last 31. A width of 14 or less leaves no room for that, and the line is
    // simply cut at the right.
    if (line.size() > width && width > lead.size() + 3)
        line = lead + "..." + std::string(shownDirectory.substr(shownDirectory.size() - (width - lead.size() - 3)));
    return line.substr(0, width);
}

ArchiveViewWindow::ArchiveViewWindow(ui::Program& program, ArchiverRunner& runner, std::string archiveName,
                                     std::vector<ArchiveEntryItem> items, const archive::ArchiverList& archivers,
                                     ProtectedFileTest isProtected, std::string extractDirectory,
                                     archive::ArchiveIdentity archive, int maxWidth)
    : ui::Dialog(ui::Rect(12, 3, 12 + WindowWidth(items, maxWidth), 3 + WindowHeight), archiveName),
      ArchiveName(std::move(archiveName)),
      ExtractTo(std::move(extractDirectory)),
      Host(program),
      Runner(runner),
      Archivers(archivers),
      IsProtected(std::move(isProtected)),
      Archive(std::move(archive))
{
    SetOptions(Options() | ui::option::Centered);
    SetHelpContext(commands::hcArchiveView);
    const int listEnd = Size().X - RightColumns;
    const std::size_t listWidth = static_cast<std::size_t>(listEnd - LeftColumns);
    const std::size_t nameWidth =
        std::max(MinNameWidth, std::min(LongestName(items), listWidth - WidthBesideName(items)));
    Insert(std::make_unique<ui::StaticText>(ui::Rect(LeftColumns, 1, listEnd, 2),
                                            ExtractDirectoryLine(archive::ShownDirectory(ExtractTo), listWidth)));
    ui::ScrollBar& bar = Insert(std::make_unique<ui::ScrollBar>(ui::Rect(listEnd, 2, listEnd + 1, 12)));
    ui::StaticText& pathLine = Insert(std::make_unique<ui::StaticText>(ui::Rect(LeftColumns, 12, listEnd, 13), ""));
    List = &Insert(std::make_unique<ArchiveEntryList>(ui::Rect(LeftColumns, 2, listEnd, 12), &bar, std::move(items),
                                                      nameWidth, &pathLine));
    // The buttons keep their places about the middle.
    const int shift = (Size().X - MinWindowWidth) / 2;
    Insert(std::make_unique<ui::Button>(ui::Rect(6 + shift, 13, 17 + shift, 15), "~E~xtract", cmExtract, ui::bfNormal));
    Insert(
        std::make_unique<ui::Button>(ui::Rect(29 + shift, 13, 40 + shift, 15), "~C~lose", ui::cmCancel, ui::bfDefault));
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

std::optional<std::vector<std::string>> ArchiveViewWindow::NamesToExtract() const
{
    const std::string directory = archive::ShownDirectory(ExtractTo);
    const std::vector<std::string> marked = List->MarkedNames();
    // With nothing marked the archiver is given no names and writes every
    // member.
    const std::vector<std::string> written = marked.empty() ? EveryName(List->Items()) : marked;
    std::vector<std::string> kept;
    std::vector<std::string> refused;
    for (const std::string& name : written) {
        const std::vector<std::string> targets = TargetsOf(directory, name);
        const bool hits = std::any_of(targets.begin(), targets.end(), IsProtected);
        (hits ? refused : kept).push_back(name);
    }
    if (refused.empty()) {
        // A member the archiver must not be given by name (absolute, "..",
        // a control character, a leading "-") must not come out of an
        // "every member" run either: then every member is named, and the
        // command builder refuses those, naming them.
        if (marked.empty() && !std::all_of(written.begin(), written.end(), archive::IsSafeMemberName))
            return written;
        return marked;
    }
    if (marked.empty()) {
        ShowWholeText(Host,
                      "Nothing was extracted: the archive holds " + NameList(refused) +
                          ", which would be written over the files of a list in " + directory +
                          ". Mark the members to extract.",
                      ui::mfWarning | ui::mfOKButton);
        return std::nullopt;
    }
    ShowWholeText(Host,
                  "Not extracted: " + NameList(refused) + ". No member is written over the files of a list in " +
                      directory + " (the list, its backup, recovery copies, its lock and save files).",
                  ui::mfWarning | ui::mfOKButton);
    if (kept.empty())
        return std::nullopt;
    return kept;
}

void ArchiveViewWindow::Extract()
{
    if (!archive::IsExistingDirectory(ExtractTo)) {
        ReportMissingDirectory(Host, ExtractTo);
        return;
    }
    const std::optional<std::vector<std::string>> names = NamesToExtract();
    if (!names)
        return;
    // The archivers are told to overwrite without asking (KARVO.CTL's -o
    // and -y), so the question is asked here, before anything is written.
    std::vector<std::string> written;
    if (names->empty())
        written = EveryName(List->Items());
    else
        std::copy_if(names->begin(), names->end(), std::back_inserter(written), archive::IsSafeMemberName);
    const std::string directory = archive::ShownDirectory(ExtractTo);
    const std::vector<std::string> existing = FilesWrittenOver(directory, written);
    if (!existing.empty() && ShowWholeText(Host,
                                           "Extracting writes over files already in " + directory + ": " +
                                               NameList(existing) + ". Write over them?",
                                           ui::mfConfirmation | ui::mfYesButton | ui::mfNoButton) != ui::cmYes)
        return;
    const archive::ArchiverCommand command = Archive.HostPath.empty()
                                                 ? BuildExtractCommand(Host, Archivers, ArchiveName, *names, ExtractTo)
                                                 : BuildExtractCommand(Host, Archivers, Archive, *names, ExtractTo);
    if (command.Command.empty()) {
        // A reason given already (members refused, a command too long) is
        // the whole answer.
        if (command.Warning.empty())
            ui::ShowWarning(Host, "This archive cannot be extracted: KARVO.CTL has no group for its type.");
        return;
    }
    RunArchiverCommand(Runner, command);
}

void ShowArchive(ui::Program& program, ArchiverRunner& runner, const archive::ArchiverList& archivers,
                 std::string_view path, const ProtectedFileTest& isProtected)
{
    Listing listing = ReadListing(path);
    if (!listing.Opened) {
        ReportUnknownArchive(program, path);
        return;
    }
    if (listing.ReadFailed)
        ShowArchiveWarning(
            program, "Error reading " + std::string(path) + ". Only the files listed before the error are shown.");
    program.ExecuteDialog(std::make_unique<ArchiveViewWindow>(
        program, runner, std::string(path), std::move(listing.Items), archivers, isProtected,
        archive::ExtractDirectory(), std::move(listing.Archive), program.ScreenSize().X));
}

void ReportUnknownArchive(ui::Program& program, std::string_view path)
{
    ShowArchiveWarning(program, "Cannot identify " + std::string(path) + " as a known archive.");
}

}  // namespace archiveview
