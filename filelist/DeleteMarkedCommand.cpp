#include "filelist/DeleteMarkedCommand.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "filelist/DiskChange.h"
#include "filelist/ListMessages.h"
#include "filelist/ListTarget.h"
#include "filelist/StrangeFilesDialog.h"
#include "lists/DeleteMarked.h"
#include "lists/ListFormat.h"
#include "lists/ListOwnFiles.h"
#include "platform/DosPath.h"
#include "platform/Files.h"
#include "platform/ListedFiles.h"
#include "platform/NameTally.h"
#include "ui/Commands.h"
#include "ui/MessageBox.h"

namespace filelist {

namespace {

// The one look at each file the marked entries name, for the whole
// command: its question, the entries kept for a read-only file and the
// erase all use it.
class AreaFileChecks {
public:
    explicit AreaFileChecks(std::string directory) : Directory(std::move(directory)) {}

    const platform::FileCheck& Of(std::string_view name)
    {
        auto found = Checked.find(name);
        if (found == Checked.end())
            found = Checked
                        .emplace(std::string(name), platform::CheckListedFile(Directory + std::string(name),
                                                                              platform::FileUse::EraseOrMove))
                        .first;
        return found->second;
    }
    const std::string& DirectoryPath() const { return Directory; }

private:
    std::string Directory;
    std::map<std::string, platform::FileCheck, std::less<>> Checked;
};

// The files of the target's directory that its entries name: erased as
// plain files only, read-only ones kept with their entries, and the list's
// own files never touched.
lists::ListedFiles AreaFiles(const ListTarget& target, AreaFileChecks& checks)
{
    return {
        [&checks](const std::string& row) {
            const std::string_view name = lists::RowName(row);
            return platform::IsPlainFileName(name) && checks.Of(name).Refusal == platform::FileRefusal::None &&
                   platform::EraseFile(checks.DirectoryPath() + std::string(name));
        },
        [&checks](const std::string& row) {
            const std::string_view name = lists::RowName(row);
            return platform::IsPlainFileName(name) && checks.Of(name).Refusal == platform::FileRefusal::ReadOnly;
        },
        [&checks, &target](const std::string& row) {
            const lists::ListOwnFile own =
                lists::OwnFileOfListIn(lists::RowName(row), checks.DirectoryPath(), target.ListPath());
            return own == lists::ListOwnFile::None ? std::string() : "is " + lists::OwnFileWords(own);
        },
    };
}

// Whether erasing the marked entries' files would erase any file at all:
// only then are the files and the list changed in one step.
bool ErasesAnyFile(const lists::LineStore& store, const lists::ListedFiles& files, AreaFileChecks& checks)
{
    for (const std::string& row : lists::FilesToErase(store, files)) {
        const std::string_view name = lists::RowName(row);
        if (!platform::IsPlainFileName(name))
            continue;
        const platform::FileCheck& check = checks.Of(name);
        if (check.Refusal == platform::FileRefusal::None && check.Exists)
            return true;
    }
    return false;
}

}  // namespace

void RunDeleteMarked(ListTarget& target, bool ask)
{
    ui::Program& program = target.Program();
    // Marks made while the directory could not be read say nothing about
    // which files are gone.
    if (ask && RefuseUnreadableArea(target, "Delete marked lines"))
        return;
    bool eraseFiles = false;
    if (ask) {
        const std::uint16_t answer =
            ui::Ask(program, "Delete the selected files also from disk?", ui::mfConfirmation | ui::mfYesNoCancel);
        if (answer != ui::cmYes && answer != ui::cmNo)
            return;
        eraseFiles = answer == ui::cmYes;
    }
    AreaFileChecks checks(target.FileDirectory());
    lists::ListedFiles files = AreaFiles(target, checks);
    lists::DeleteMarkedResult result;
    if (eraseFiles && ErasesAnyFile(target.Lines(), files, checks)) {
        DiskChange change(program, "Delete marked lines", "erased");
        change.Add(target);
        const lists::ListedFileEraser erase = files.Erase;
        files.Erase = [&](const std::string& row) {
            const bool erased = erase(row);
            if (erased)
                change.Touched(std::string(lists::RowName(row)));
            return erased;
        };
        const bool done = target.ChangeLines(ListChange::Lines, [&](lists::LineStore& store) {
            return change.Run([&] { result = lists::DeleteMarkedLines(store, true, files); });
        });
        if (!done)
            return;
    } else {
        target.ChangeLines(ListChange::Lines, [&](lists::LineStore& store) {
            result = lists::DeleteMarkedLines(store, eraseFiles, files);
            return true;
        });
    }
    if (!result.Kept.empty()) {
        const std::string entries =
            result.Kept.size() == 1 ? "the entry stays" : "the " + std::to_string(result.Kept.size()) + " entries stay";
        ShowListWarning(program,
                        "Read-only, not erased; " + entries + ": " + platform::NamesForMessage(result.Kept) + ".");
    }
    if (result.EraseFailed)
        ShowStrangeFiles(program, result.FailedNames.TakeAll());
}

}  // namespace filelist
