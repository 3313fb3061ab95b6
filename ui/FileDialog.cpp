#include "ui/FileDialog.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "platform/DosPath.h"
#include "platform/DosTime.h"
#include "platform/ExtendedError.h"
#include "platform/FileSearch.h"
#include "ui/Button.h"
#include "ui/Commands.h"
#include "ui/Dialog.h"
#include "ui/History.h"
#include "ui/HotText.h"
#include "ui/InputLine.h"
#include "ui/Label.h"
#include "ui/ListViewer.h"
#include "ui/MessageBox.h"
#include "ui/Program.h"
#include "ui/ScrollBar.h"

namespace ui {

namespace {

constexpr int NameLength = 79;
constexpr std::uint8_t InfoPaneColor = 30;   // the dialog's information pane entry

// One line of the file list: a file, a directory, or the way up.
struct FileEntry {
    platform::SearchRec Rec;
    bool IsParent = false;
    bool IsDirectory() const { return IsParent || (Rec.Attr & platform::attr::Directory) != 0; }
    std::string Shown() const { return IsParent ? "..\\" : (IsDirectory() ? Rec.Name + "\\" : Rec.Name); }
};

bool HasWildcards(std::string_view s)
{
    return s.find_first_of("*?") != std::string_view::npos;
}

bool IsRoot(std::string_view dir)
{
    return dir == "\\" || (dir.size() == 3 && dir[1] == ':' && dir[2] == '\\');
}

// A directory that cannot be listed for a reason other than being empty
// does not count as there.
bool DirectoryExists(const std::string& dir)
{
    platform::FileSearch search;
    if (search.First(dir + "*.*", platform::attr::AnyFile))
        return true;
    return platform::LastExtendedError().Code == platform::dosError::FileNotFound;
}

// Splits a path after its last backslash.
std::pair<std::string, std::string> SplitDirectory(const std::string& path)
{
    const std::size_t cut = path.find_last_of("\\:");
    if (cut == std::string::npos)
        return {".\\", path};
    return {path.substr(0, cut + 1), path.substr(cut + 1)};
}

// The directories and matching files of a directory: files first, then
// directories, then the way up, each part in name order.
std::vector<FileEntry> ReadEntries(const std::string& dir, const std::string& wildcard)
{
    std::vector<FileEntry> files;
    std::vector<FileEntry> dirs;
    platform::FileSearch search;
    if (search.First(dir + wildcard, platform::attr::ReadOnly | platform::attr::Archive)) {
        do {
            if (!(search.Found().Attr & platform::attr::Directory))
                files.push_back(FileEntry{search.Found(), false});
        } while (search.Next());
    }
    if (search.First(dir + "*.*", platform::attr::Directory)) {
        do {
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
    if (!IsRoot(dir))
        files.push_back(FileEntry{platform::SearchRec{platform::attr::Directory, 0, 0, ".."}, true});
    return files;
}

// The file list in two columns; moving the focus tells the dialog which
// entry is focused, choosing one (Space, double click) opens it.
class FileList : public ListViewer {
public:
    FileList(const Rect& bounds, ScrollBar* bar) : ListViewer(bounds, 2, nullptr, bar) {}

    void NewList(std::vector<FileEntry> entries)
    {
        Entries = std::move(entries);
        TopItem = 0;
        Focused = 0;
        SetRange(static_cast<int>(Entries.size()));
        if (Range > 0)
            FocusItem(0);
    }
    std::string GetText(int item, int maxLen) override
    {
        if (item < 0 || item >= static_cast<int>(Entries.size()))
            return {};
        const std::string text = " " + Entries[static_cast<std::size_t>(item)].Shown();
        return text.substr(0, static_cast<std::size_t>(std::max(0, maxLen)));
    }
    void FocusItem(int item) override
    {
        ListViewer::FocusItem(item);
        if (item >= 0 && item < static_cast<int>(Entries.size()))
            Message(Owner, EventKind::Broadcast, cmFileFocused, &Entries[static_cast<std::size_t>(item)]);
    }
    void SelectItem(int item) override
    {
        if (item >= 0 && item < static_cast<int>(Entries.size()))
            Message(Owner, EventKind::Broadcast, cmFileDoubleClicked, &Entries[static_cast<std::size_t>(item)]);
    }

private:
    std::vector<FileEntry> Entries;
};

// The name line: while the sysop is elsewhere it shows the focused entry
// (a directory as its path with the wildcard, so that Open enters it).
class FileNameLine : public InputLine {
public:
    FileNameLine(const Rect& bounds, const std::string& wildcard) : InputLine(bounds, NameLength), WildCard(wildcard)
    {
        EventMask = EventMask | EventKind::Broadcast;
    }
    void HandleEvent(Event& event) override
    {
        InputLine::HandleEvent(event);
        if (event.What != EventKind::Broadcast || event.Command != cmFileFocused || GetState(state::Selected))
            return;
        const auto* entry = static_cast<const FileEntry*>(event.Info);
        if (entry == nullptr)
            return;
        SetText(entry->IsDirectory() ? entry->Shown() + WildCard : entry->Rec.Name);
    }

private:
    const std::string& WildCard;
};

// The directory and wildcard listed, and the focused entry's size and date.
class FileInfoPane : public View {
public:
    FileInfoPane(const Rect& bounds, const std::string& dir, const std::string& wildcard)
        : View(bounds), Directory(dir), WildCard(wildcard)
    {
        EventMask = EventMask | EventKind::Broadcast;
    }
    void Draw() override
    {
        const std::uint8_t color = GetColor(InfoPaneColor);
        for (int y = 0; y < Size.Y; ++y)
            WriteChar(0, y, ' ', color, Size.X);
        std::string path = Directory + WildCard;
        const auto room = static_cast<std::size_t>(std::max(0, Size.X - 2));
        if (path.size() > room)
            path = path.substr(path.size() - room);
        WriteText(1, 0, path, color);
        if (Size.Y > 1 && Shown)
            WriteText(1, 1, EntryLine(), color);
    }
    void HandleEvent(Event& event) override
    {
        View::HandleEvent(event);
        if (event.What == EventKind::Broadcast && event.Command == cmFileFocused && event.Info != nullptr) {
            Focused = *static_cast<const FileEntry*>(event.Info);
            Shown = true;
            DrawView();
        }
    }

private:
    std::string EntryLine() const
    {
        char size[16];
        if (Focused.IsDirectory())
            std::snprintf(size, sizeof size, "%9s", "<DIR>");
        else
            std::snprintf(size, sizeof size, "%9llu", static_cast<unsigned long long>(Focused.Rec.Size));
        std::string line = Focused.Shown();
        line.resize(std::max<std::size_t>(line.size(), 13), ' ');
        line += size;
        if (!Focused.IsParent) {
            const platform::DosDateTime t = platform::UnpackDosTime(Focused.Rec.Time);
            char stamp[24];
            std::snprintf(stamp, sizeof stamp, "  %02d/%02d/%02d  %02d:%02d", t.Day % 100, t.Month % 100,
                          t.Year % 100, t.Hour % 100, t.Minute % 100);
            line += stamp;
        }
        return line;
    }

    const std::string& Directory;
    const std::string& WildCard;
    FileEntry Focused;
    bool Shown = false;
};

// The place the dialog lists. A base of the dialog, so that it is built
// before the controls that refer to it and outlives them.
struct FilePlace {
    std::string Directory;
    std::string WildCard;
};

class FileDialog : private FilePlace, public Dialog {
public:
    FileDialog(std::string_view wildcard, std::string_view title, std::string_view inputLabel,
               std::uint16_t historyId, std::string& chosen);

    void HandleEvent(Event& event) override;
    bool Valid(std::uint16_t command) override;
    void ReadDirectory();

private:
    bool Accept();
    bool EnterDirectory(const std::string& dir, const std::string& wildcard);
    bool Refuse(std::string_view message);

    std::string& Chosen;
    FileNameLine* FileName = nullptr;
    FileList* Files = nullptr;
};

FileDialog::FileDialog(std::string_view wildcard, std::string_view title, std::string_view inputLabel,
                       std::uint16_t historyId, std::string& chosen)
    : Dialog(Rect(0, 0, 49, 19), std::string(title)), Chosen(chosen)
{
    Options |= option::Centered;
    const std::string full = CombineDosPath(".\\", wildcard.empty() ? "*.*" : wildcard);
    std::tie(Directory, WildCard) = SplitDirectory(full);
    if (WildCard.empty())
        WildCard = "*.*";

    FileName = &Insert(std::make_unique<FileNameLine>(Rect(3, 3, 31, 4), WildCard));
    FileName->SetText(WildCard);
    const int labelEnd = 3 + static_cast<int>(WithoutTildes(inputLabel).size());
    Insert(std::make_unique<Label>(Rect(2, 2, labelEnd, 3), std::string(inputLabel), FileName));
    Insert(std::make_unique<History>(Rect(31, 3, 34, 4), FileName, historyId));
    auto& bar = Insert(std::make_unique<ScrollBar>(Rect(3, 14, 34, 15)));
    Files = &Insert(std::make_unique<FileList>(Rect(3, 6, 34, 14), &bar));
    Insert(std::make_unique<Label>(Rect(2, 5, 8, 6), "~F~iles", Files));
    Insert(std::make_unique<Button>(Rect(35, 3, 46, 5), "~O~pen", cmFileOpen, bfDefault));
    Insert(std::make_unique<Button>(Rect(35, 6, 46, 8), "Cancel", cmCancel, bfNormal));
    Insert(std::make_unique<FileInfoPane>(Rect(1, 16, 48, 18), Directory, WildCard));
    FileName->Select();
    ReadDirectory();
}

void FileDialog::ReadDirectory()
{
    Files->NewList(ReadEntries(Directory, WildCard));
    DrawView();
}

void FileDialog::HandleEvent(Event& event)
{
    Dialog::HandleEvent(event);
    if (event.What == EventKind::Command && event.Command == cmFileOpen && GetState(state::Modal)) {
        EndModal(cmFileOpen);
        ClearEvent(event);
    } else if (event.What == EventKind::Broadcast && event.Command == cmFileDoubleClicked) {
        PutEvent(Event::CommandEvent(cmFileOpen));
        ClearEvent(event);
    }
}

bool FileDialog::Valid(std::uint16_t command)
{
    if (!Dialog::Valid(command))
        return false;
    if (command != cmFileOpen && command != cmOK)
        return true;
    return Accept();
}

bool FileDialog::Refuse(std::string_view message)
{
    if (Program* program = GetProgram())
        MessageBox(*program, message, mfError | mfOKButton);
    FileName->Select();
    return false;
}

bool FileDialog::EnterDirectory(const std::string& dir, const std::string& wildcard)
{
    if (!DirectoryExists(dir))
        return Refuse("Invalid drive or directory");
    Directory = dir;
    WildCard = wildcard;
    Files->Select();
    ReadDirectory();
    return false;
}

// Decides on the typed text: a pattern lists again, a directory is entered
// (both keep the dialog open), a file name ends it.
bool FileDialog::Accept()
{
    std::string text = FileName->Data;
    text.erase(0, text.find_first_not_of(' '));
    text.erase(text.find_last_not_of(' ') + 1);
    if (text.empty())
        return false;
    const std::string path = CombineDosPath(Directory, text);
    auto [dir, name] = SplitDirectory(path);
    if (HasWildcards(text)) {
        if (HasWildcards(dir))
            return Refuse("Invalid drive or directory");
        return EnterDirectory(dir, name);
    }
    if (name.empty())
        return EnterDirectory(dir, WildCard);
    if (DirectoryExists(path + "\\"))
        return EnterDirectory(path + "\\", WildCard);
    if (!platform::IsPlainFileName(name))
        return Refuse("Invalid file name");
    if (!DirectoryExists(dir))
        return Refuse("Invalid drive or directory");
    Chosen = path;
    return true;
}

}  // namespace

std::string CombineDosPath(std::string_view dir, std::string_view name)
{
    std::string base;
    const bool standsAlone = (name.size() >= 2 && name[1] == ':') || (!name.empty() && (name[0] == '\\' || name[0] == '/'));
    base = standsAlone ? std::string(name) : std::string(dir) + std::string(name);
    std::replace(base.begin(), base.end(), '/', '\\');

    std::string prefix;
    std::size_t p = 0;
    if (base.size() >= 2 && base[1] == ':') {
        prefix = base.substr(0, 2);
        p = 2;
    }
    const bool rooted = p < base.size() && base[p] == '\\';
    std::vector<std::string> parts;
    bool trailing = base.empty() || base.back() == '\\';
    while (p < base.size()) {
        const std::size_t end = std::min(base.find('\\', p), base.size());
        const std::string part = base.substr(p, end - p);
        p = end + 1;
        if (part.empty() || part == ".") {
            trailing = trailing || p >= base.size();
            continue;
        }
        if (part == "..") {
            trailing = trailing || p >= base.size();
            if (!parts.empty() && parts.back() != "..")
                parts.pop_back();
            else if (!rooted)
                parts.push_back(part);
            continue;
        }
        parts.push_back(part);
    }
    std::string out = prefix;
    if (rooted)
        out += '\\';
    else if (prefix.empty() && (parts.empty() || parts.front() != ".."))
        out += ".\\";
    for (std::size_t i = 0; i < parts.size(); ++i) {
        out += parts[i];
        if (i + 1 < parts.size() || trailing)
            out += '\\';
    }
    return out;
}

std::optional<std::string> ExecuteFileDialog(Program& program, std::string_view wildcard, std::string_view title,
                                             std::string_view inputLabel, std::uint16_t historyId)
{
    std::string chosen;
    const std::uint16_t result =
        program.ExecuteDialog(std::make_unique<FileDialog>(wildcard, title, inputLabel, historyId, chosen));
    if (result == cmCancel || chosen.empty())
        return std::nullopt;
    return chosen;
}

}  // namespace ui
