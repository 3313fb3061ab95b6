#include "filelist/FindNewCommand.h"

#include <optional>
#include <string>

#include "filelist/FileListView.h"
#include "filelist/FileListWindow.h"
#include "lists/ListScan.h"
#include "ui/MessageBox.h"
#include "ui/MessageText.h"
#include "ui/Program.h"
#include "ui/ProgressLine.h"

namespace filelist {

namespace {

std::string FilesWereNotAdded(int count)
{
    return count == 1 ? "1 file was not added: " : std::to_string(count) + " files were not added: ";
}

void ReportLeftOut(ui::Program& program, const lists::FindNewResult& result)
{
    if (result.NoRoom > 0)
        ui::ShowWarning(program, FilesWereNotAdded(result.NoRoom) + "the list is full (" +
                                     ui::GroupDigits(lists::LineStore::MaxLines) + " lines).");
    if (result.Unlistable > 0)
        ui::ShowWarning(program, FilesWereNotAdded(result.Unlistable) + "their names cannot stand in a list line.");
}

// Progress of the directory scan in the status line of a program, when
// there is one.
class ScanProgressLine {
public:
    explicit ScanProgressLine(ui::Program* program)
    {
        if (program != nullptr)
            Line.emplace(*program);
    }
    lists::ScanProgress Callback()
    {
        if (!Line)
            return {};
        return [this](std::size_t found) {
            return Line->Step(
                [found] { return "Reading the file directory: " + std::to_string(found) + " files   Esc stops"; });
        };
    }

private:
    std::optional<ui::ProgressLine> Line;
};

}  // namespace

void RunFindNew(FileListWindow& window)
{
    if (RefuseUnreadableArea(window.GetProgram(), window, "Find new files"))
        return;
    ScanProgressLine progress(window.GetProgram());
    const lists::FindNewResult result =
        lists::FindNewFiles(window.View->Store, window.FileDirectory, window.ListPath, progress.Callback());
    if (result.Modified())
        window.SetModified();
    window.View->UpdateRanges();
    window.View->Refresh();
    if (ui::Program* program = window.GetProgram())
        ReportLeftOut(*program, result);
}

void RunMarkNonExisting(FileListWindow& window)
{
    if (RefuseUnreadableArea(window.GetProgram(), window, "Mark non-existing"))
        return;
    ScanProgressLine progress(window.GetProgram());
    lists::MarkMissing(window.View->Store, window.FileDirectory, progress.Callback());
    window.View->Refresh();
}

}  // namespace filelist
