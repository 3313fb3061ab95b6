#include "filelist/MoveToOtherCommand.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "filelist/DiskChange.h"
#include "filelist/ListContext.h"
#include "filelist/ListMessages.h"
#include "filelist/ListTarget.h"
#include "filelist/OpenFileListDialog.h"
#include "lists/DeleteMarked.h"
#include "lists/ListFormat.h"
#include "lists/ListOwnFiles.h"
#include "platform/AsciiText.h"
#include "platform/DosPath.h"
#include "platform/ExtendedError.h"
#include "platform/Files.h"
#include "platform/ListedFiles.h"
#include "platform/NameTally.h"
#include "ui/Commands.h"
#include "ui/MessageBox.h"
#include "ui/MessageText.h"

namespace filelist {

namespace {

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
        // No error means the answer is a definite no. With an error, as for directories that do
        // not exist, the names decide.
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

// The directories must end in their separator, because file names are appended as they stand.
struct FileMove {
    std::string SourceDirectory;
    std::string TargetDirectory;
    bool SameDrive = false;
};

// Moves the file of an entry, whose refusals the plan looked at
// (`source`); true when it is in the target directory now. Whether the
// source is there is asked again: an entry listed twice finds its file
// moved already.
bool MoveEntryFile(ui::Program& program, const FileMove& move, std::string_view name, const platform::FileCheck& source)
{
    // A name that is not a plain name would reach outside the directories.
    if (!platform::IsPlainFileName(name))
        return false;
    const std::string sourcePath = move.SourceDirectory + std::string(name);
    const std::string target = move.TargetDirectory + std::string(name);
    const std::string renameFailed = "Error renaming " + sourcePath + " to " + target;
    const auto byCopy = [&] {
        const platform::MoveResult moved = platform::MoveFileByCopy(sourcePath, target, source);
        for (const std::string& warning : moved.Warnings)
            ShowListWarning(program, warning);
        return moved.Moved;
    };
    if (platform::FileExists(target)) {
        // Without a source to take its place the other area's file stays;
        // the sysop hears of the failed move as usual.
        if (!platform::FileExists(sourcePath)) {
            if (move.SameDrive)
                ShowListWarning(program, renameFailed);
            else
                byCopy();
            return false;
        }
        if (ui::Ask(program, ListQuestion(target, "This file already exists in that area. Write over it?"),
                    ui::mfWarning | ui::mfOKCancel) != ui::cmOK)
            return false;
        if (!platform::EraseFile(target))
            ShowListWarning(program, target + " could not be erased (" + std::string(platform::LastErrorText()) + ").");
    }
    if (!move.SameDrive)
        return byCopy();
    if (platform::RenameFile(sourcePath, target))
        return true;
    if (platform::LastExtendedError().Code == platform::dosError::NotSameDevice)
        return byCopy();
    ShowListWarning(program, renameFailed);
    return false;
}

std::size_t MarkedCount(const lists::LineStore& store)
{
    std::size_t marked = 0;
    for (std::size_t i = 0; i < store.Count(); ++i)
        marked += store.IsMarked(i) ? 1 : 0;
    return marked;
}

bool HasRoom(ui::Program& program, const ListTarget& target, std::size_t lines)
{
    const std::size_t count = target.Lines().Count();
    if (count + lines <= lists::LineStore::MaxLines)
        return true;
    ShowListWarning(program, "The list of " + target.ListTitle() + " has room for " +
                                 platform::CountOf(lists::LineStore::MaxLines - count, "more line", "more lines") +
                                 ", " + std::to_string(lines) + (lines == 1 ? " is" : " are") +
                                 " marked. Nothing was moved.");
    return false;
}

// What a move will do, settled before anything changes: the entries whose
// files may not move stay here (a directory, a dot-file, a device, a
// read-only file, one of the lists' own files), whether any file moves at
// all, and the one look at each file that moves.
struct MovePlan {
    FileMove Files;
    bool KeepFiles = false;  // one directory: only lines move
    std::vector<std::size_t> Staying;
    platform::NameTally Refused;  // the names that stay, each with its reason
    bool MovesFiles = false;
    std::map<std::string, platform::FileCheck, std::less<>> Checked;  // by name
};

// Why the file of an entry stays where it is, and its entry with it: one
// of the own files of either list, or not a plain file that may move (as
// `check` found it). "" when it may move.
std::string WhyNotMoved(const ListTarget& from, const ListTarget& to, std::string_view name,
                        const platform::FileCheck& check)
{
    const lists::ListOwnFile own = lists::OwnFileOfListIn(name, from.FileDirectory(), from.ListPath());
    if (own != lists::ListOwnFile::None)
        return "is " + lists::OwnFileWords(own, from.ListPath());
    const lists::ListOwnFile theirs = lists::OwnFileOfListIn(name, to.FileDirectory(), to.ListPath());
    if (theirs != lists::ListOwnFile::None)
        return "would take the place of " + lists::OwnFileWords(theirs, to.ListPath());
    if (!platform::IsPlainFileName(name))
        return "";
    return platform::RefusalWords(check.Refusal);
}

MovePlan PlanMove(const ListTarget& from, const ListTarget& to)
{
    MovePlan plan;
    plan.Files = {from.FileDirectory(), to.FileDirectory(), SameDrive(from.FileDirectory(), to.FileDirectory())};
    plan.KeepFiles = SameDirectory(from.FileDirectory(), to.FileDirectory());
    const lists::LineStore& source = from.Lines();
    for (std::size_t i = 0; i < source.Count() && !plan.KeepFiles; ++i) {
        if (!source.IsMarked(i) || source.Kind(i) != lists::LineKind::FileEntry)
            continue;
        const std::string_view name = lists::RowName(source.Text(i));
        const platform::FileCheck check =
            platform::IsPlainFileName(name) ? platform::CheckListedFile(plan.Files.SourceDirectory + std::string(name),
                                                                        platform::FileUse::EraseOrMove)
                                            : platform::FileCheck{};
        if (const std::string problem = WhyNotMoved(from, to, name, check); !problem.empty()) {
            plan.Refused.Add(std::string(name) + " " + problem);
            plan.Staying.push_back(i);
            continue;
        }
        plan.Checked.emplace(std::string(name), check);
        if (platform::IsPlainFileName(name) && check.Exists)
            plan.MovesFiles = true;
    }
    return plan;
}

// Appends the marked lines to the destination's list, before its closing
// empty line, moving the files of the entries that may move, and deletes
// the lines from the source; the entries that stay are unmarked first.
void MoveLines(ui::Program& program, lists::LineStore& source, lists::LineStore& destination, const MovePlan& plan,
               DiskChange& change)
{
    for (const std::size_t i : plan.Staying)
        for (std::size_t j = i; j < source.EntryBlockEnd(i); ++j)
            source.SetMark(j, false);
    // The rows are taken first: the destination may be the source's own list.
    std::vector<lists::LineStore::NewLine> moving;
    for (std::size_t i = 0; i < source.Count(); ++i)
        if (source.IsMarked(i))
            moving.push_back({source.Text(i), source.Kind(i)});
    std::size_t at = destination.AppendPosition();
    for (const lists::LineStore::NewLine& line : moving) {
        destination.InsertLineAt(at++, line.Text, line.Kind);
        if (line.Kind != lists::LineKind::FileEntry || plan.KeepFiles)
            continue;
        const std::string_view name = lists::RowName(line.Text);
        const auto checked = plan.Checked.find(name);
        const platform::FileCheck check = checked != plan.Checked.end() ? checked->second : platform::FileCheck{};
        if (MoveEntryFile(program, plan.Files, name, check))
            change.Touched(std::string(name));
    }
    lists::DeleteMarkedLines(source, false, lists::ListedFiles{});
}

}  // namespace

void MoveToOtherWindow(ListTarget& target)
{
    if (const std::optional<int> area =
            filelist::RunOpenFileListDialog(target.Program(), target.Context().Areas, MoveToAreaTitle))
        MoveMarkedToArea(target, *area);
}

void MoveMarkedToArea(ListTarget& target, int areaIndex)
{
    ui::Program& program = target.Program();
    const std::size_t marked = MarkedCount(target.Lines());
    ListTarget* destination =
        target.WindowForArea(areaIndex, [&](const ListTarget& window) { return HasRoom(program, window, marked); });
    if (destination == nullptr)
        return;
    const MovePlan plan = PlanMove(target, *destination);
    DiskChange change(program, "Move to other window", "moved");
    // Files that move are written into both lists at once.
    if (plan.MovesFiles) {
        change.Add(target);
        change.Add(*destination);
    }
    // The lines leave one list and come into the other in one change of each.
    const bool moved = target.ChangeLines(ListChange::Lines, [&](lists::LineStore& source) {
        return destination->ChangeLines(ListChange::Lines, [&](lists::LineStore& lines) {
            return change.Run([&] {
                // Entries taken in from the disk under the locks may have
                // used the room the choice of the window saw.
                if (HasRoom(program, *destination, marked))
                    MoveLines(program, source, lines, plan, change);
            });
        });
    });
    if (!moved)
        return;
    if (!plan.Refused.Empty())
        ShowListWarning(program, "Not moved, the entries stay in this list: " + plan.Refused.Names() + ".");
}

}  // namespace filelist
