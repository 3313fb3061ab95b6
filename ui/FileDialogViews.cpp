#include "ui/FileDialogViews.h"

#include <algorithm>
#include <cstdio>

#include "platform/DosPath.h"
#include "platform/DosTime.h"
#include "ui/Commands.h"
#include "ui/Group.h"

namespace ui {

namespace {

constexpr std::uint8_t InfoPaneColor = 30;  // the dialog's information pane entry
constexpr std::size_t NameColumn = 13;      // the size follows a DOS name's width

bool IsRoot(std::string_view dir)
{
    // Goes by the text alone: "\" and "C:\" are roots, while ".\" is not, even when the current
    // directory is one.
    return dir == "\\" || (dir.size() == 3 && dir[1] == ':' && dir[2] == '\\');
}

}  // namespace

bool FileEntry::IsDirectory() const
{
    return IsParent || (Rec.Attr & platform::attr::Directory) != 0;
}

std::string FileEntry::Shown() const
{
    if (IsParent)
        return "..\\";
    return IsDirectory() ? Rec.Name + "\\" : Rec.Name;
}

std::vector<FileEntry> ReadEntries(const std::string& dir, const std::string& wildcard)
{
    std::vector<FileEntry> files;
    std::vector<FileEntry> dirs;
    platform::FileSearch search;
    // The pattern applies to files only. Directories get a second search with "*.*", so that
    // "*.TXT" does not hide the ways to go on.
    if (search.First(dir + wildcard, platform::attr::ReadOnly | platform::attr::Archive)) {
        do {
            if (!(search.Found().Attr & platform::attr::Directory))
                files.push_back(FileEntry{search.Found(), false});
        } while (search.Next());
    }
    if (search.First(dir + "*.*", platform::attr::Directory)) {
        do {
            // A DOS search for directories returns ordinary files as well, so the attribute is
            // tested again.
            if (search.Found().Attr & platform::attr::Directory)
                dirs.push_back(FileEntry{search.Found(), false});
        } while (search.Next());
    }
    auto byName = [](const FileEntry& a, const FileEntry& b) {
        return platform::UpperCaseAscii(a.Rec.Name) < platform::UpperCaseAscii(b.Rec.Name);
    };
    std::sort(files.begin(), files.end(), byName);
    std::sort(dirs.begin(), dirs.end(), byName);
    files.insert(files.end(), dirs.begin(), dirs.end());
    // Added after the sorting so that it stays last: files A.TXT and b.txt with a directory SUB
    // show as A.TXT, b.txt, SUB\, ..\.
    if (!IsRoot(dir))
        files.push_back(FileEntry{platform::SearchRec{platform::attr::Directory, 0, 0, ".."}, true});
    return files;
}

FileList::FileList(const Rect& bounds, ScrollBar* bar) : ListViewer(bounds, 2, nullptr, bar) {}

void FileList::NewList(std::vector<FileEntry> entries)
{
    Entries = std::move(entries);
    // The old positions may lie beyond the end of the new list, so they are reset before the range
    // is set.
    TopItem = 0;
    Focused = 0;
    SetRange(static_cast<int>(Entries.size()));
    // An empty list has no entry to point to and sends no broadcast.
    if (Range > 0)
        FocusItem(0);
}

std::string FileList::GetText(int item, int maxLen)
{
    if (item < 0 || item >= static_cast<int>(Entries.size()))
        return {};
    const std::string text = " " + Entries[static_cast<std::size_t>(item)].Shown();
    return text.substr(0, static_cast<std::size_t>(std::max(0, maxLen)));
}

void FileList::FocusItem(int item)
{
    ListViewer::FocusItem(item);
    if (item >= 0 && item < static_cast<int>(Entries.size()))
        TellAbout(cmFileFocused, Entries[static_cast<std::size_t>(item)]);
}

void FileList::TellAbout(std::uint16_t command, const FileEntry& entry)
{
    Event event = Event::BroadcastEvent(command, this);
    event.File = &entry;
    Message(Owner(), std::move(event));
}

void FileList::SelectItem(int item)
{
    if (item >= 0 && item < static_cast<int>(Entries.size()))
        TellAbout(cmFileDoubleClicked, Entries[static_cast<std::size_t>(item)]);
}

FileNameLine::FileNameLine(const Rect& bounds, const std::string& wildcard)
    : InputLine(bounds, NameLength), WildCard(wildcard)
{
    AcceptEvents(EventKind::Broadcast);
}

void FileNameLine::HandleEvent(Event& event)
{
    InputLine::HandleEvent(event);
    if (event.What != EventKind::Broadcast || event.Command != cmFileFocused || GetState(state::Selected))
        return;
    const FileEntry* entry = event.File;
    if (entry != nullptr)
        SetText(entry->IsDirectory() ? entry->Shown() + WildCard : entry->Rec.Name);
}

FileInfoPane::FileInfoPane(const Rect& bounds, const std::string& dir, const std::string& wildcard)
    : View(bounds), Directory(dir), WildCard(wildcard)
{
    AcceptEvents(EventKind::Broadcast);
}

void FileInfoPane::Draw()
{
    const std::uint8_t color = GetColor(InfoPaneColor);
    for (int y = 0; y < Size().Y; ++y)
        WriteChar(0, y, ' ', color, Size().X);
    // A long path shows its end, where the names that matter are.
    std::string path = Directory + WildCard;
    const auto room = static_cast<std::size_t>(std::max(0, Size().X - 2));
    if (path.size() > room)
        path = path.substr(path.size() - room);
    WriteText(1, 0, path, color);
    if (Size().Y > 1 && Shown)
        WriteText(1, 1, EntryLine(), color);
}

void FileInfoPane::HandleEvent(Event& event)
{
    View::HandleEvent(event);
    if (event.What == EventKind::Broadcast && event.Command == cmFileFocused && event.File != nullptr) {
        Focused = *event.File;
        Shown = true;
        DrawView();
    }
}

std::string FileInfoPane::EntryLine() const
{
    char size[24];
    if (Focused.IsDirectory())
        std::snprintf(size, sizeof size, "%9s", "<DIR>");
    else
        std::snprintf(size, sizeof size, "%9llu", static_cast<unsigned long long>(Focused.Rec.Size));
    std::string line = Focused.Shown();
    // Pads a short name to the column but never cuts a long one, which pushes the size to the
    // right instead.
    line.resize(std::max(line.size(), NameColumn), ' ');
    line += size;
    // The parent entry is made up by ReadEntries with a time of 0, so it has no date to show.
    if (!Focused.IsParent) {
        const platform::DosDateTime t = platform::UnpackDosTime(Focused.Rec.Time);
        char stamp[32];
        // The remainders keep each number to two digits, so 1998 shows as 98, and the stamp takes
        // 17 characters.
        std::snprintf(stamp, sizeof stamp, "  %02d/%02d/%02d  %02d:%02d", t.Day % 100, t.Month % 100, t.Year % 100,
                      t.Hour % 100, t.Minute % 100);
        line += stamp;
    }
    return line;
}

}  // namespace ui
