#include "ui/FileDialog.h"

#include <algorithm>
#include <memory>
#include <tuple>
#include <vector>

#include "platform/DosPath.h"
#include "platform/DosPattern.h"
#include "platform/ExtendedError.h"
#include "platform/FileSearch.h"
#include "platform/Files.h"
#include "ui/Button.h"
#include "ui/Commands.h"
#include "ui/Dialog.h"
#include "ui/FileDialogViews.h"
#include "ui/History.h"
#include "ui/HotText.h"
#include "ui/InputLine.h"
#include "ui/Label.h"
#include "ui/MessageBox.h"
#include "ui/Program.h"
#include "ui/ScrollBar.h"

namespace ui {

namespace {

// A directory that cannot be listed for a reason other than being empty
// does not count as there.
bool DirectoryExists(const std::string& dir)
{
    platform::FileSearch search;
    if (search.First(dir + "*.*", platform::attr::AnyFile))
        return true;
    // FileNotFound means that the directory was reached but holds no match, so it exists. The code
    // belongs to the search that just failed and has to be read before another file call.
    return platform::LastExtendedError().Code == platform::dosError::FileNotFound;
}

// Splits a path after its last backslash (or drive colon).
std::pair<std::string, std::string> SplitDirectory(const std::string& path)
{
    const std::size_t cut = path.find_last_of("\\:");
    // "C:\FILES\*.TXT" gives "C:\FILES\" and "*.TXT", "C:A.TXT" gives "C:" and "A.TXT", and a bare
    // name gets ".\" as its directory.
    if (cut == std::string::npos)
        return {".\\", path};
    return {path.substr(0, cut + 1), path.substr(cut + 1)};
}

// The place the dialog lists. A base of the dialog, so that it is built
// before the controls that refer to it and outlives them.
struct FilePlace {
    // Ends with a backslash or a drive colon, so that a name or pattern can be appended directly.
    std::string Directory;
    std::string WildCard;
};

class FileDialog : private FilePlace, public Dialog {
public:
    FileDialog(std::string_view wildcard, std::string_view title, std::string_view inputLabel, std::uint16_t historyId,
               std::string& chosen);

    void HandleEvent(Event& event) override;
    bool Valid(std::uint16_t command) override;
    void ReadDirectory();

private:
    bool Accept();
    bool EnterDirectory(const std::string& dir, const std::string& wildcard);
    bool Refuse(std::string_view message);

    // The caller's string, which must outlive the dialog: the dialog is destroyed before the
    // result is read. Only Accept writes it.
    std::string& Chosen;
    FileNameLine* FileName = nullptr;
    FileList* Files = nullptr;
};

FileDialog::FileDialog(std::string_view wildcard, std::string_view title, std::string_view inputLabel,
                       std::uint16_t historyId, std::string& chosen)
    : Dialog(Rect(0, 0, 49, 19), std::string(title)), Chosen(chosen)
{
    SetOptions(Options() | option::Centered);
    SetHelpContext(hcFileDialog);
    const std::string full = CombineDosPath(".\\", wildcard.empty() ? "*.*" : wildcard);
    std::tie(Directory, WildCard) = SplitDirectory(full);
    if (WildCard.empty())
        WildCard = "*.*";

    FileName = &Insert(std::make_unique<FileNameLine>(Rect(3, 3, 31, 4), WildCard));
    FileName->SetText(WildCard);
    FileName->SetHelpContext(hcFileDialog);  // its Down opens the history, its Enter opens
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
        // Posted as a command so that a double click takes the same way through EndModal and Valid
        // as the Open button.
        PutEvent(Event::CommandEvent(cmFileOpen));
        ClearEvent(event);
    }
}

bool FileDialog::Valid(std::uint16_t command)
{
    if (!Dialog::Valid(command))
        return false;
    // Commands other than these two do not need an acceptable file name.
    if (command != cmFileOpen && command != cmOK)
        return true;
    return Accept();
}

bool FileDialog::Refuse(std::string_view message)
{
    if (Program* program = GetProgram())
        ShowError(*program, message, MessageLayout::AsWritten);
    FileName->Select();
    return false;
}

bool FileDialog::EnterDirectory(const std::string& dir, const std::string& wildcard)
{
    // Checked before anything is assigned, so a refused directory leaves the present place and
    // list as they were.
    if (!DirectoryExists(dir))
        return Refuse("Invalid drive or directory");
    Directory = dir;
    WildCard = wildcard;
    // With the focus on the list, the name line is no longer selected and takes over the first
    // entry that ReadDirectory announces.
    Files->Select();
    ReadDirectory();
    // False even on success: the dialog has moved to another directory, but no file is chosen yet.
    return false;
}

// Decides on the typed text: a pattern lists again, a directory is entered
// (both keep the dialog open), a file name ends it.
bool FileDialog::Accept()
{
    std::string text = FileName->Data;
    text.erase(0, text.find_first_not_of(' '));
    // For a text of blanks only, the line above has already erased everything; here npos + 1 wraps
    // to 0 and the erase does nothing.
    text.erase(text.find_last_not_of(' ') + 1);
    if (text.empty())
        return false;
    const std::string path = CombineDosPath(Directory, text);
    auto [dir, name] = SplitDirectory(path);
    // Patterns come first, since the tests below expect a single name. Only the last part may hold
    // wildcards: "A*\B.TXT" is refused.
    if (platform::HasWildcards(text)) {
        if (platform::HasWildcards(dir))
            return Refuse("Invalid drive or directory");
        return EnterDirectory(dir, name);
    }
    if (name.empty())
        return EnterDirectory(dir, WildCard);
    // A directory may be typed without its backslash. In "C:\FILES\" the text "SUB" is tried as
    // "C:\FILES\SUB\" before it can count as a file name.
    if (DirectoryExists(path + "\\"))
        return EnterDirectory(path + "\\", WildCard);
    if (!platform::IsPlainFileName(name))
        return Refuse("Invalid file name");
    if (!DirectoryExists(dir))
        return Refuse("Invalid drive or directory");
    // Only a regular file is a file to open: a device or FIFO would give
    // endless or no input.
    const platform::FileStatus status = platform::StatusOf(path);
    // A missing file is accepted too, so the caller has to be ready for a path that does not exist
    // yet.
    if (status.Kind != platform::FileKind::Regular && status.Kind != platform::FileKind::Missing)
        return Refuse(path + " " + platform::NotPlainFileReason(status));
    Chosen = path;
    return true;
}

}  // namespace

std::string CombineDosPath(std::string_view dir, std::string_view name)
{
    std::string base;
    const bool standsAlone =
        (name.size() >= 2 && name[1] == ':') || (!name.empty() && (name[0] == '\\' || name[0] == '/'));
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
    // An empty string means that Accept never took a file, whichever command ended the run.
    if (result == cmCancel || chosen.empty())
        return std::nullopt;
    return chosen;
}

}  // namespace ui
