#include "filelist/MoveToOtherCommand.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "archive/FileUtilities.h"
#include "commands/Commands.h"
#include "filelist/DiskChange.h"
#include "filelist/FileListView.h"
#include "filelist/FileListWindow.h"
#include "filelist/ListContext.h"
#include "filelist/OpenFileListDialog.h"
#include "filelist/WindowNumberSet.h"
#include "filelist/WindowQuery.h"
#include "lists/DeleteMarked.h"
#include "lists/ListFormat.h"
#include "lists/ListOwnFiles.h"
#include "platform/DosPath.h"
#include "platform/ExtendedError.h"
#include "platform/Files.h"
#include "ui/Commands.h"
#include "ui/MessageBox.h"
#include "ui/MessageText.h"
#include "ui/Program.h"

namespace filelist {

namespace {

ui::Group& DesktopOf(ui::Program& program)
{
    return program.DeskTop != nullptr ? *program.DeskTop : program;
}

FileListWindow* FindAreaWindow(ui::Program& program, const ListContext& context, int areaIndex)
{
    for (int number = 0; number <= 255; ++number) {
        if (!context.Numbers.Contains(number))
            continue;
        WindowQuery query;
        query.Number = static_cast<std::uint8_t>(number);
        ui::Message(&DesktopOf(program), ui::EventKind::Broadcast, commands::cmFindWindow, &query);
        if (query.Window != nullptr && query.AreaIndex == areaIndex)
            return query.Window;
    }
    return nullptr;
}

// Two file directories are one when their host directories are the same
// directory on disk (the drive mapping, case variants and links aside).
bool SameDirectory(const std::string& first, const std::string& second)
{
    const std::optional<std::string> a = platform::ToHostPath(first);
    const std::optional<std::string> b = platform::ToHostPath(second);
    if (a && b) {
        std::error_code error;
        if (std::filesystem::equivalent(*a, *b, error))
            return true;
        if (!error)
            return false;
    }
    return platform::UpperCaseAscii(first) == platform::UpperCaseAscii(second);
}

bool SameDrive(const std::string& first, const std::string& second)
{
    return platform::UpperCaseAscii(std::string_view(first).substr(0, 2)) ==
           platform::UpperCaseAscii(std::string_view(second).substr(0, 2));
}

struct FileMove {
    std::string SourceDirectory;
    std::string TargetDirectory;
    bool SameDrive = false;
};

// Moves the file of an entry; true when it is in the target directory now.
bool MoveEntryFile(ui::Program& program, const FileMove& move, std::string_view name)
{
    // A name that is not a plain name would reach outside the directories.
    if (!platform::IsPlainFileName(name))
        return false;
    const std::string source = move.SourceDirectory + std::string(name);
    const std::string target = move.TargetDirectory + std::string(name);
    const std::string renameFailed = "Error renaming " + source + " to " + target;
    const auto byCopy = [&] {
        const archive::MoveResult moved = archive::MoveFileByCopy(source, target);
        for (const std::string& warning : moved.Warnings)
            ui::ShowWarning(program, warning);
        return moved.Moved;
    };
    if (archive::FileExists(target)) {
        // Without a source to take its place the other area's file stays;
        // the sysop hears of the failed move as usual.
        if (!archive::FileExists(source)) {
            if (move.SameDrive)
                ui::ShowWarning(program, renameFailed);
            else
                byCopy();
            return false;
        }
        if (ui::MessageBox(program,
                           "\x03"
                           "File already exist in that window. Overwrite?",
                           ui::mfWarning | ui::mfOKCancel) != ui::cmOK)
            return false;
        if (!platform::EraseFile(target))
            ui::ShowWarning(program, "Unable to erase the file " + target);
    }
    if (!move.SameDrive)
        return byCopy();
    if (platform::RenameFile(source, target))
        return true;
    if (platform::LastExtendedError().Code == platform::dosError::NotSameDevice)
        return byCopy();
    ui::ShowWarning(program, renameFailed);
    return false;
}

// Why the file of an entry stays where it is, and its entry with it: not a
// plain file that may move, or one of the own files of either list. ""
// when it may move.
std::string WhyNotMoved(const FileListWindow& from, const FileListWindow& to, std::string_view name)
{
    const lists::ListOwnFile own = lists::OwnFileOfListIn(name, from.FileDirectory, from.ListPath);
    if (own != lists::ListOwnFile::None)
        return "is " + lists::OwnFileWords(own, from.ListPath);
    const lists::ListOwnFile theirs = lists::OwnFileOfListIn(name, to.FileDirectory, to.ListPath);
    if (theirs != lists::ListOwnFile::None)
        return "would take the place of " + lists::OwnFileWords(theirs, to.ListPath);
    if (!platform::IsPlainFileName(name))
        return "";
    return archive::ListedFileProblem(from.FileDirectory + std::string(name), true);
}

std::size_t MarkedCount(const lists::LineStore& store)
{
    std::size_t marked = 0;
    for (std::size_t i = 0; i < store.Count(); ++i)
        marked += store.IsMarked(i) ? 1 : 0;
    return marked;
}

bool HasRoom(ui::Program& program, const FileListWindow& target, std::size_t lines)
{
    const std::size_t count = target.View->Store.Count();
    if (count + lines <= lists::LineStore::MaxLines)
        return true;
    ui::ShowWarning(program, "The list of " + target.Title + " has room for " +
                                 ui::GroupDigits(lists::LineStore::MaxLines - count) + " more lines, " +
                                 std::to_string(lines) + " are marked. Nothing was moved.");
    return false;
}

// The window of the area the lines go to, opened when none shows it; none
// when it could not be opened or has no room for the marked lines.
FileListWindow* TargetWindow(ui::Program& program, FileListWindow& window, int areaIndex)
{
    const std::size_t marked = MarkedCount(window.View->Store);
    if (FileListWindow* open = FindAreaWindow(program, window.Context, areaIndex))
        return HasRoom(program, *open, marked) ? open : nullptr;
    ui::Group& desktop = DesktopOf(program);
    std::unique_ptr<FileListWindow> opened = OpenListWindow(program, window.Context, desktop.GetExtent(), areaIndex);
    if (opened == nullptr || !HasRoom(program, *opened, marked))
        return nullptr;
    return &desktop.Insert(std::move(opened));
}

// What a move will do, settled before anything changes: the entries whose
// files may not move stay here (a directory, a dot-file, a device, a
// read-only file, one of the lists' own files), and whether any file moves
// at all.
struct MovePlan {
    FileMove Files;
    bool KeepFiles = false;  // one directory: only lines move
    std::vector<std::size_t> Staying;
    std::string Refused;  // the names that stay, each with its reason
    bool MovesFiles = false;
};

MovePlan PlanMove(const FileListWindow& window, const FileListWindow& target)
{
    MovePlan plan;
    plan.Files = {window.FileDirectory, target.FileDirectory, SameDrive(window.FileDirectory, target.FileDirectory)};
    plan.KeepFiles = SameDirectory(window.FileDirectory, target.FileDirectory);
    const lists::LineStore& source = window.View->Store;
    for (std::size_t i = 0; i < source.Count() && !plan.KeepFiles; ++i) {
        if (!source.IsMarked(i) || source.Kind(i) != lists::LineKind::FileEntry)
            continue;
        const std::string_view name = lists::RowName(source.Text(i));
        if (const std::string problem = WhyNotMoved(window, target, name); !problem.empty()) {
            plan.Refused += (plan.Refused.empty() ? "" : ", ") + std::string(name) + " " + problem;
            plan.Staying.push_back(i);
        } else if (platform::IsPlainFileName(name) &&
                   archive::FileExists(plan.Files.SourceDirectory + std::string(name))) {
            plan.MovesFiles = true;
        }
    }
    return plan;
}

// Appends the marked lines to the target's list, before its closing empty
// line, moving the files of the entries that may move, and deletes the
// lines here; the entries that stay are unmarked first.
void MoveLines(ui::Program& program, FileListWindow& window, FileListWindow& target, const MovePlan& plan,
               DiskChange& change)
{
    lists::LineStore& source = window.View->Store;
    lists::LineStore& destination = target.View->Store;
    for (const std::size_t i : plan.Staying)
        for (std::size_t j = i; j < source.EntryBlockEnd(i); ++j)
            source.SetMark(j, false);
    std::size_t at = destination.AppendPosition();
    const std::size_t count = source.Count();
    for (std::size_t i = 0; i < count; ++i) {
        if (!source.IsMarked(i))
            continue;
        const std::string text = source.Text(i);
        const lists::LineKind kind = source.Kind(i);
        destination.InsertLineAt(at++, text, kind);
        if (kind == lists::LineKind::FileEntry && !plan.KeepFiles &&
            MoveEntryFile(program, plan.Files, lists::RowName(text)))
            change.Touched(std::string(lists::RowName(text)));
    }
    lists::DeleteMarkedLines(source, false, lists::ListedFiles{});
}

}  // namespace

void MoveToOtherWindow(FileListWindow& window)
{
    ui::Program* program = window.GetProgram();
    if (program == nullptr)
        return;
    if (const std::optional<int> area =
            filelist::RunOpenFileListDialog(*program, window.Context.Areas, MoveToAreaTitle))
        MoveMarkedToArea(window, *area);
}

void MoveMarkedToArea(FileListWindow& window, int areaIndex)
{
    ui::Program* program = window.GetProgram();
    if (program == nullptr)
        return;
    FileListWindow* target = TargetWindow(*program, window, areaIndex);
    if (target == nullptr)
        return;
    const MovePlan plan = PlanMove(window, *target);
    DiskChange change(*program, "Move to other window", "moved");
    const auto moveLines = [&] { MoveLines(*program, window, *target, plan, change); };
    // Files that move are written into both lists at once.
    if (plan.MovesFiles) {
        change.Add(window);
        change.Add(*target);
        if (!change.Run(moveLines))
            return;
    } else {
        moveLines();
        target->SetModified();
        window.SetModified();
    }
    if (!plan.Refused.empty())
        ShowListWarning(*program, "Not moved, the entries stay in this list: " + plan.Refused + ".");
    target->View->Refresh();
    window.View->Refresh();
}

}  // namespace filelist
