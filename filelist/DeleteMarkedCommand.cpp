#include "filelist/DeleteMarkedCommand.h"

#include <string>
#include <vector>

#include "archive/FileUtilities.h"
#include "filelist/DiskChange.h"
#include "filelist/FileListView.h"
#include "filelist/FileListWindow.h"
#include "filelist/StrangeFilesDialog.h"
#include "lists/DeleteMarked.h"
#include "lists/ListFormat.h"
#include "lists/ListOwnFiles.h"
#include "platform/DosPath.h"
#include "ui/Commands.h"
#include "ui/MessageBox.h"
#include "ui/Program.h"

namespace filelist {

namespace {

// The files of the window's directory that its entries name: erased as
// plain files only, read-only ones kept with their entries, and the list's
// own files never touched.
lists::ListedFiles AreaFiles(const FileListWindow& window)
{
    const std::string directory = window.FileDirectory;
    const std::string listPath = window.ListPath;
    return {
        [directory](const std::string& row) { return archive::EraseListedFile(directory, row); },
        [directory](const std::string& row) {
            const std::string_view name = lists::RowName(row);
            return platform::IsPlainFileName(name) &&
                   archive::ListedFileProblem(directory + std::string(name), true) == "is read-only";
        },
        [directory, listPath](const std::string& row) {
            const lists::ListOwnFile own = lists::OwnFileOfListIn(lists::RowName(row), directory, listPath);
            return own == lists::ListOwnFile::None ? std::string() : "is " + lists::OwnFileWords(own);
        },
    };
}

// Whether erasing the marked entries' files would erase any file at all:
// only then are the files and the list changed in one step.
bool ErasesAnyFile(const lists::LineStore& store, const lists::ListedFiles& files, const std::string& directory)
{
    for (const std::string& row : lists::FilesToErase(store, files)) {
        const std::string path = directory + std::string(lists::RowName(row));
        if (platform::IsPlainFileName(lists::RowName(row)) && archive::ListedFileProblem(path, true).empty() &&
            archive::FileExists(path))
            return true;
    }
    return false;
}

}  // namespace

void RunDeleteMarked(FileListWindow& window, bool ask)
{
    ui::Program* program = window.GetProgram();
    // Marks made while the directory could not be read say nothing about
    // which files are gone.
    if (ask && RefuseUnreadableArea(program, window, "Delete marked lines"))
        return;
    bool eraseFiles = false;
    if (ask && program != nullptr) {
        const std::uint16_t answer = ui::MessageBox(*program,
                                                    "\x03"
                                                    "Delete the selected files also from disk?",
                                                    ui::mfConfirmation | ui::mfYesNoCancel);
        if (answer != ui::cmYes && answer != ui::cmNo)
            return;
        eraseFiles = answer == ui::cmYes;
    }
    lists::ListedFiles files = AreaFiles(window);
    lists::DeleteMarkedResult result;
    if (eraseFiles && program != nullptr && ErasesAnyFile(window.View->Store, files, window.FileDirectory)) {
        DiskChange change(*program, "Delete marked lines", "erased");
        change.Add(window);
        const lists::ListedFileEraser erase = files.Erase;
        files.Erase = [&](const std::string& row) {
            const bool erased = erase(row);
            if (erased)
                change.Touched(std::string(lists::RowName(row)));
            return erased;
        };
        if (!change.Run([&] { result = lists::DeleteMarkedLines(window.View->Store, true, files); }))
            return;
    } else {
        result = lists::DeleteMarkedLines(window.View->Store, eraseFiles, files);
        window.SetModified();
    }
    window.View->UpdateRanges();
    window.View->Refresh();
    if (program == nullptr)
        return;
    if (!result.Kept.empty()) {
        std::string names;
        for (const std::string& name : result.Kept)
            names += (names.empty() ? "" : ", ") + name;
        ui::ShowWarning(*program, "Read-only, not erased; their entries stay: " + names + ".");
    }
    if (result.EraseFailed)
        ShowStrangeFiles(*program, result.FailedNames.TakeAll());
}

}  // namespace filelist
