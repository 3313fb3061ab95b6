#include "filelist/DeleteMarkedCommand.h"

#include <string>
#include <vector>

#include "archive/FileUtilities.h"
#include "filelist/FileListView.h"
#include "filelist/FileListWindow.h"
#include "filelist/StrangeFilesDialog.h"
#include "lists/DeleteMarked.h"
#include "lists/ListFormat.h"
#include "platform/DosPath.h"
#include "ui/Commands.h"
#include "ui/MessageBox.h"
#include "ui/Program.h"

namespace filelist {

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
    const std::string directory = window.FileDirectory;
    lists::DeleteMarkedResult result = lists::DeleteMarkedLines(
        window.View->Store, eraseFiles,
        [&directory](const std::string& row) { return archive::EraseListedFile(directory, row); },
        [&directory](const std::string& row) {
            const std::string_view name = lists::RowName(row);
            return platform::IsPlainFileName(name) &&
                   archive::ListedFileProblem(directory + std::string(name), true) == "is read-only";
        });
    window.SetModified();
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
