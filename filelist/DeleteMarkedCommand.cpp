#include "filelist/DeleteMarkedCommand.h"

#include <string>
#include <vector>

#include "archive/FileUtilities.h"
#include "lists/DeleteMarked.h"
#include "filelist/FileListView.h"
#include "filelist/FileListWindow.h"
#include "filelist/StrangeFilesDialog.h"
#include "ui/Commands.h"
#include "ui/MessageBox.h"
#include "ui/Program.h"

namespace filelist {

void DeleteMarkedLines(FileListWindow& window, bool ask)
{
    ui::Program* program = window.GetProgram();
    bool eraseFiles = false;
    if (ask && program != nullptr) {
        const std::uint16_t answer = ui::MessageBox(*program, "\x03" "Delete the selected files also from disk?",
                                                    ui::mfConfirmation | ui::mfYesNoCancel);
        if (answer != ui::cmYes && answer != ui::cmNo)
            return;
        eraseFiles = answer == ui::cmYes;
    }
    const std::string directory = window.FileDirectory;
    DeleteMarkedResult result = DeleteMarkedLines(
        window.View->Store, eraseFiles,
        [&directory](const std::string& row) { return archive::EraseListedFile(directory, row); });
    window.SetModified();
    window.View->UpdateRanges();
    window.View->Refresh();
    if (result.EraseFailed && program != nullptr)
        ShowStrangeFiles(*program, result.FailedNames.TakeAll());
}

}  // namespace filelist
