#include "filelist/FindNewCommand.h"

#include <optional>
#include <string>
#include <vector>

#include "filelist/ListMessages.h"
#include "filelist/ListTarget.h"
#include "lists/DirectoryScan.h"
#include "lists/ListScan.h"
#include "platform/DosPath.h"
#include "platform/ExtendedError.h"
#include "platform/Files.h"
#include "platform/NameTally.h"
#include "ui/Commands.h"
#include "ui/MessageBox.h"
#include "ui/MessageText.h"
#include "ui/Program.h"
#include "ui/ProgressLine.h"

namespace filelist {

namespace {

// "2 files were not added, <why>: A.ZIP and B.ZIP."
std::string NotAdded(const platform::NameTally& files, const std::string& why)
{
    const std::string count = platform::CountOf(files.Count(), "file", "files");
    return count + (files.Count() == 1 ? " was" : " were") + " not added, " + why + ": " + files.Names() + ".";
}

void ReportLeftOut(ui::Program& program, const lists::FindNewResult& result)
{
    if (!result.NoRoom.Empty())
        ShowListWarning(program, NotAdded(result.NoRoom, "the list is full (" +
                                                             ui::GroupDigits(lists::LineStore::MaxLines) + " lines)"));
    if (!result.Unlistable.Empty())
        ShowListWarning(program, NotAdded(result.Unlistable, result.Unlistable.Count() == 1
                                                                 ? "its name cannot stand in a list line"
                                                                 : "their names cannot stand in a list line"));
}

// Progress of the directory scan in the status line.
class ScanProgressLine {
public:
    explicit ScanProgressLine(ui::Program& program) : Line(program) {}
    lists::ScanProgress Callback()
    {
        // Asked at the first name and then every so many, not for each: the
        // time it reads would cost a large directory's read a tenth more.
        return [this](std::size_t found) {
            if (found != 1 && found % StepNames != 0)
                return true;
            return Line.Step([found] {
                return "Reading the file directory: " + platform::CountOf(found, "file", "files") + "   Esc stops";
            });
        };
    }

private:
    static constexpr std::size_t StepNames = 256;
    ui::ProgressLine Line;
};

// What the area's file directory is to the two commands: there and
// readable, not there at all (an unmounted disk, a retired area), or not to
// be read, which is never taken for an empty directory.
struct AreaDirectory {
    bool Missing = false;
    std::string Problem = {};  // why it cannot be read; empty when it can (or is missing)
};

AreaDirectory LookAtDirectory(const std::string& directory)
{
    // A path that maps to no host directory (an unmapped drive, ".." above
    // the drive) is refused; only a mapped directory can be missing.
    if (!platform::MapDosPath(directory.empty() ? std::string(".") : directory))
        return {.Problem = platform::LastErrorText()};
    const std::string problem = platform::DirectoryProblem(directory);
    if (problem.empty())
        return {};
    const std::uint16_t code = platform::LastExtendedError().Code;
    if (code == platform::dosError::PathNotFound || code == platform::dosError::FileNotFound)
        return {.Missing = true};
    return {.Problem = problem};
}

bool RefusedFor(const ListTarget& target, const AreaDirectory& directory, std::string_view command)
{
    if (directory.Problem.empty())
        return false;
    ShowListError(target.Program(), std::string(command) + " is not done: the file directory " +
                                        target.FileDirectory() + " cannot be read (" + directory.Problem + ").");
    return true;
}

// Marking every entry of a list is what a missing or emptied directory
// (an unmounted disk) does, so it is asked first.
bool MayMarkEveryEntry(const ListTarget& target, std::size_t entries, bool missing)
{
    const std::string where = target.FileDirectory() + (missing ? " (the directory does not exist)" : "");
    const std::string question =
        entries == 1 ? "The one listed file is not in " + where + ". Mark it?"
                     : "None of the " + ui::GroupDigits(entries) + " listed files is in " + where + ". Mark them all?";
    return ui::Ask(target.Program(), question, ui::mfConfirmation | ui::mfYesButton | ui::mfNoButton) == ui::cmYes;
}

}  // namespace

void RunFindNew(ListTarget& target)
{
    ui::Program& program = target.Program();
    lists::FindNewResult result;
    {
        ScanProgressLine progress(program);
        target.ChangeLines(ListChange::Lines, [&](lists::LineStore& store) {
            result = lists::FindNewFiles(store, target.FileDirectory(), target.ListPath(), progress.Callback());
            return result.Modified();
        });
    }
    if (result.Cancelled)
        return;
    // Why the directory could not be read is asked only when it could not:
    // a directory that is there costs one read.
    if (result.Unreadable) {
        const AreaDirectory directory = LookAtDirectory(target.FileDirectory());
        if (RefusedFor(target, directory, "Find new files"))
            return;
        if (directory.Missing)
            ShowListInformation(
                program, "The file directory " + target.FileDirectory() + " does not exist: there is nothing to find.");
        return;
    }
    ReportLeftOut(program, result);
}

void RunMarkNonExisting(ListTarget& target)
{
    ui::Program& program = target.Program();
    const lists::LineStore& store = target.Lines();
    std::optional<std::vector<std::size_t>> lines;
    {
        ScanProgressLine progress(program);
        bool stopped = false;
        lines = lists::LinesWithoutFile(store, target.FileDirectory(), progress.Callback(), stopped);
        if (stopped)
            return;
    }
    // Why the directory could not be read is asked only when it could not.
    bool directoryMissing = false;
    if (!lines) {
        const std::string readError = platform::LastErrorText();
        const AreaDirectory directory = LookAtDirectory(target.FileDirectory());
        if (RefusedFor(target, directory, "Mark non-existing"))
            return;
        if (!directory.Missing) {  // readable a moment ago, but not to its end
            ShowListError(program, "Mark non-existing is not done: the file directory " + target.FileDirectory() +
                                       " cannot be read (" + readError + ").");
            return;
        }
        directoryMissing = true;
        lists::GivenFiles none({});
        lines = lists::LinesWithoutFile(store, none);
    }
    std::size_t missing = 0;
    for (const std::size_t line : *lines)
        missing += store.Kind(line) == lists::LineKind::FileEntry ? 1 : 0;
    // Whether every entry is missing: the count stops once it passes the
    // missing ones, as it nearly always does at once.
    std::size_t entries = 0;
    for (std::size_t i = 0; i < store.Count() && entries <= missing; ++i)
        entries += store.Kind(i) == lists::LineKind::FileEntry ? 1 : 0;
    if (entries > 0 && missing == entries && !MayMarkEveryEntry(target, entries, directoryMissing))
        return;
    target.ChangeLines(ListChange::Marks, [&](lists::LineStore& marked) {
        for (const std::size_t line : *lines)
            marked.SetMark(line, true);
        return true;
    });
}

}  // namespace filelist
