#include "filelist/FileListWindow.h"

#include <algorithm>

#include "areas/AreaList.h"
#include "commands/Commands.h"
#include "filelist/ArchiveCommands.h"
#include "filelist/ClipboardCommands.h"
#include "filelist/DeleteMarkedCommand.h"
#include "filelist/EditLineCommand.h"
#include "filelist/FileListView.h"
#include "filelist/FindNewCommand.h"
#include "filelist/ImportAllCommand.h"
#include "filelist/InsertDeleteLine.h"
#include "filelist/InsertTextCommand.h"
#include "filelist/ListContext.h"
#include "filelist/MoveToOtherCommand.h"
#include "filelist/SearchCommand.h"
#include "filelist/WindowNumberSet.h"
#include "filelist/WindowQuery.h"
#include "lists/ListReader.h"
#include "lists/ListWriter.h"
#include "ui/Commands.h"
#include "ui/Desktop.h"
#include "ui/Frame.h"
#include "ui/MessageBox.h"
#include "ui/MessageText.h"
#include "ui/Program.h"
#include "ui/ProgressLine.h"
#include "ui/ScrollBar.h"
#include "ui/StaticText.h"

namespace filelist {

namespace {

std::string AreaName(const ListContext& context, int index)
{
    return context.Areas.At(static_cast<std::size_t>(index)).Name;
}

std::string RefusalReason(const lists::LoadResult& loaded)
{
    if (loaded.TooLong)
        return "it has more lines than a list window holds (" + ui::GroupDigits(lists::LineStore::MaxLines) + ")";
    if (loaded.LineTooLong)
        return "it holds a line longer than " + ui::GroupDigits(lists::MaxListLineLength) +
               " characters, so it is no list";
    return "it could not be read whole";
}

std::string SaveQuestion(std::string_view listPath)
{
    return ListQuestion(listPath, "Text has been changed. Save it?");
}

bool AskYesNo(ui::Program* program, const std::string& text)
{
    return program != nullptr &&
           ui::MessageBox(*program, text, ui::mfWarning | ui::mfYesButton | ui::mfNoButton) == ui::cmYes;
}

}  // namespace

FileListWindow::FileListWindow(ListContext& context, const ui::Rect& bounds, int areaIndex,
                               const lists::LoadProgress& progress)
    : ui::Window(bounds, AreaName(context, areaIndex), context.Numbers.Take()), Context(context)
{
    SetOptions(Options() | ui::option::Tileable);
    ui::Rect inside = GetExtent();
    inside.Grow(-1, -1);
    HBar = StandardScrollBar(false);
    ui::ScrollBar* v = StandardScrollBar(true);
    View = &Insert(std::make_unique<FileListView>(inside, HBar, v, Context.DrawSuspension));
    View->OnDrawn = [this] { ShowPosition(); };

    const areas::FileArea& area = Context.Areas.At(static_cast<std::size_t>(areaIndex));
    AreaIndex = areaIndex;
    FileDirectory = area.FilePath;
    ListPath = area.ListPath;
    RememberDiskVersion();
    Loaded = lists::LoadList(View->Store, ListPath, FileDirectory, progress);
    Problem = Loaded.Unreadable ? Loaded.Problem : std::string{};
    DirectoryProblem = Loaded.DirectoryProblem;
    View->UpdateRanges();
    Modified = false;
}

std::string FileListWindow::PositionText(std::size_t line, int maxSize) const
{
    const std::size_t count = View->Store.Count();
    if (count < PositionShownFrom)
        return {};
    std::string text = "line " + ui::GroupDigits(line) + " of " + ui::GroupDigits(count);
    if (static_cast<int>(text.size()) > maxSize)
        text = ui::GroupDigits(line) + "/" + ui::GroupDigits(count);
    return static_cast<int>(text.size()) > maxSize ? std::string() : text;
}

std::string FileListWindow::GetPositionText(int maxSize)
{
    return PositionText(static_cast<std::size_t>(View->CurrentLine()) + 1, maxSize);
}

void FileListWindow::ShowPosition()
{
    if (WindowFrame == nullptr)
        return;
    // The bar makes room for the longest text of this list, so that it
    // keeps its length while the cursor moves.
    const int columns = ui::Frame::PositionTextColumns(PositionText(View->Store.Count(), Size().X - 6));
    const ui::Rect bar(2, Size().Y - 1, std::max(3, Size().X - 2 - columns), Size().Y);
    if (HBar != nullptr && HBar->GetBounds() != bar) {
        HBar->ChangeBounds(bar);
        HBar->DrawView();
    }
    WindowFrame->DrawBottomEdge();
}

void FileListWindow::RememberDiskVersion()
{
    DiskVersion = platform::StampOf(ListPath);
}

FileListWindow::~FileListWindow()
{
    if (!NumberGiven)
        Context.Numbers.Release(Number);
}

void FileListWindow::Closed()
{
    // The next window opened may take the number at once, before this one
    // is destroyed.
    Context.Numbers.Release(Number);
    NumberGiven = true;
}

std::unique_ptr<FileListWindow> OpenListWindow(ui::Program& program, ListContext& context, const ui::Rect& bounds,
                                               int areaIndex)
{
    if (areaIndex < 0 || static_cast<std::size_t>(areaIndex) >= context.Areas.Count())
        return nullptr;
    std::unique_ptr<FileListWindow> window;
    {
        ui::ProgressLine line(program);
        const std::string& listPath = context.Areas.At(static_cast<std::size_t>(areaIndex)).ListPath;
        window = std::make_unique<FileListWindow>(context, bounds, areaIndex, [&](std::size_t lines) {
            return line.Step("Reading " + listPath + ": " + std::to_string(lines) + " lines   Esc stops");
        });
    }
    if (window->WasCancelled())
        return nullptr;
    if (!window->Problem.empty()) {
        ui::ShowError(program, window->ListPath + " cannot be read: " + window->Problem + ". The list is not opened.");
        return nullptr;
    }
    if (window->IsUsable()) {
        if (!window->DirectoryProblem.empty())
            ui::ShowWarning(program, "The file directory " + window->FileDirectory + " cannot be read: " +
                                         window->DirectoryProblem + ". Its files show as <UNKNOWN>.");
        return window;
    }
    ui::ShowError(program, window->ListPath + " cannot be opened: " + RefusalReason(window->LoadOutcome()) +
                               ". Nothing was changed.");
    return nullptr;
}

std::string ListQuestion(std::string_view listPath, std::string_view question)
{
    // The message box has four rows of 35 columns: the path takes what the
    // question leaves of them (at most three), its end kept.
    constexpr std::size_t Row = 35;
    const std::size_t questionRows = std::clamp<std::size_t>((question.size() + Row - 1) / Row, 1, 3);
    const std::size_t maxPath = Row * (4 - questionRows);
    std::string path(listPath);
    if (path.size() > maxPath)
        path = "..." + path.substr(path.size() - (maxPath - 3));
    return "\x03" + ui::EscapePercent(path) + "\r\x03" + ui::EscapePercent(question);
}

void ShowListWarning(ui::Program& program, std::string_view text)
{
    // The standard box has four rows of 35 columns.
    if (ui::WrapText(text, 35, 5).size() <= 4) {
        ui::ShowWarning(program, text);
        return;
    }
    const ui::View& desk = program.DeskTop != nullptr ? static_cast<const ui::View&>(*program.DeskTop) : program;
    const int width = std::min(desk.Size().X, 76);
    const int textWidth = width - 5;
    const int rows = static_cast<int>(ui::WrapText(text, textWidth, desk.Size().Y).size());
    const int height = std::min(desk.Size().Y, rows + 5);
    const int x = (desk.Size().X - width) / 2;
    const int y = (desk.Size().Y - height) / 2;
    ui::MessageBoxRect(program, ui::Rect(x, y, x + width, y + height), "\x03" + ui::EscapePercent(text),
                       ui::mfWarning | ui::mfOKButton);
}

bool AskToTryAgain(ui::Program* program, std::string_view listPath, bool here)
{
    return AskYesNo(program, ListQuestion(listPath, here ? "is being saved by another window; try again?"
                                                         : "is being saved by another karvo; try again?"));
}

bool AskToOverwrite(ui::Program* program, std::string_view listPath)
{
    return AskYesNo(program, ListQuestion(listPath, "has been changed on disk since it was read. Overwrite it?"));
}

bool FileListWindow::SaveList()
{
    ui::Program* program = GetProgram();
    // The check against a save by someone else is made under the list's
    // lock, so that none can come between it and the rename; when the
    // sysop lets their version go, the save expects that one.
    lists::ExpectedVersion expected{DiskVersion};
    for (;;) {
        const lists::SaveResult saved = lists::SaveList(View->Store, ListPath, expected, Context.SavePatience);
        switch (saved.Refused) {
            case lists::SaveRefusal::None: break;
            case lists::SaveRefusal::Busy:
            case lists::SaveRefusal::BusyHere:
                if (!AskToTryAgain(program, ListPath, saved.Refused == lists::SaveRefusal::BusyHere))
                    return false;
                continue;
            case lists::SaveRefusal::ChangedOnDisk:
                if (!AskToOverwrite(program, ListPath))
                    return false;
                expected.Stamp = saved.Version;
                continue;
        }
        if (program != nullptr) {
            for (const std::string& message : saved.Messages)
                ShowListWarning(*program, message);
        }
        if (!saved.Written)
            return false;
        MarkSaved(saved.Version);
        return true;
    }
}

void FileListWindow::MarkSaved(const std::optional<platform::FileStamp>& version)
{
    SetModified(false);
    DiskVersion = version;
}

bool RefuseUnreadableArea(ui::Program* program, const FileListWindow& window, std::string_view command)
{
    const std::string problem = platform::DirectoryProblem(window.FileDirectory);
    if (problem.empty())
        return false;
    ui::ShowError(program, std::string(command) + " is not done: the file directory " + window.FileDirectory +
                               " cannot be read (" + problem + ").");
    return true;
}

void FileListWindow::SetModified(bool modified)
{
    if (modified == Modified)
        return;
    Modified = modified;
    if (WindowFrame != nullptr)
        WindowFrame->DrawView();
}

bool FileListWindow::MayDiscardChanges()
{
    if (!Modified || CloseAgreed)
        return true;
    ui::Program* program = GetProgram();
    if (program == nullptr)
        return false;  // nobody to ask: the changes stay
    // The question is about this list: it comes to the front first.
    Select();
    switch (ui::MessageBox(*program, SaveQuestion(ListPath), ui::mfWarning | ui::mfYesNoCancel)) {
        case ui::cmYes: return SaveList();
        case ui::cmNo: return true;
        default: return false;
    }
}

bool FileListWindow::Valid(std::uint16_t command)
{
    if ((command == ui::cmClose || command == ui::cmQuit) && !MayDiscardChanges())
        return false;
    return ui::Window::Valid(command);
}

bool FileListWindow::CloseList()
{
    if (!MayDiscardChanges())
        return false;
    // Close asks Valid again; the answer just given holds for this close.
    CloseAgreed = true;
    if (GetProgram() == nullptr) {
        Close();  // outside a program the window goes at once: nothing may follow
        return true;
    }
    // The program destroys a closed window between events, so the window
    // is still here to say whether it left the desktop.
    Close();
    const bool closed = Owner() == nullptr;
    if (!closed)
        CloseAgreed = false;  // a later close asks again
    return closed;
}

void FileListWindow::MarkLine()
{
    lists::LineStore& store = View->Store;
    if (store.Count() == 0)
        return;
    std::size_t i = static_cast<std::size_t>(View->CurrentLine());
    if (store.Kind(i) == lists::LineKind::Continuation) {
        const std::size_t owner = store.OwningLine(i);
        View->SetCursorRow(static_cast<int>(owner) - View->TopLine());
        i = owner;
    }
    auto toggle = [&](std::size_t line) {
        store.SetMark(line, !store.IsMarked(line));
        View->MoveDown();
    };
    toggle(i);
    if (store.Kind(i) == lists::LineKind::FileEntry) {
        for (std::size_t j = i + 1; j < store.Count() && store.Kind(j) == lists::LineKind::Continuation; ++j)
            toggle(j);
    }
    View->Refresh();
}

void FileListWindow::UnmarkAll()
{
    lists::LineStore& store = View->Store;
    for (std::size_t i = 0; i < store.Count(); ++i)
        store.SetMark(i, false);
    View->Refresh();
}

void FileListWindow::AnswerQuery(WindowQuery& query)
{
    if (query.Number != Number)
        return;
    query.Title = Title;
    query.AreaIndex = static_cast<std::uint16_t>(AreaIndex);
    query.Window = this;
}

void FileListWindow::HandleEvent(ui::Event& event)
{
    if (event.What == ui::EventKind::Broadcast) {
        switch (event.Command) {
            case commands::cmSaveList:
                if (Modified)
                    SaveList();
                break;
            case commands::cmCloseList:
                CloseList();  // a closed window has left the desktop: nothing more for it
                return;
            case commands::cmMarkLine: MarkLine(); break;
            case commands::cmUnmarkAll: UnmarkAll(); break;
            case commands::cmEditLine: EditLine(*this); break;
            case commands::cmInsertLine: InsertLine(*this); break;
            case commands::cmDeleteLine: DeleteLine(*this); break;
            case commands::cmFindNew: RunFindNew(*this); break;
            case commands::cmMarkMissing: RunMarkNonExisting(*this); break;
            case commands::cmDeleteMarked: RunDeleteMarked(*this, true); break;
            case commands::cmCopyLines: CopyLines(*this); break;
            case commands::cmPasteLines: PasteLines(*this); break;
            case commands::cmMoveMarked: MoveMarkedLines(*this); break;
            case commands::cmMoveToOther: MoveToOtherWindow(*this); break;
            case commands::cmInsertText: InsertTextFromFile(*this); break;
            case commands::cmViewArchive: ViewArchive(*this); break;
            case commands::cmImportDiz: ImportDiz(*this); break;
            case commands::cmImportAllDiz: ImportAllDescriptions(*this); break;
            case commands::cmSearch: SearchList(*this); break;
            case commands::cmSearchNext: SearchAgain(*this); break;
            case commands::cmFindWindow: AnswerQuery(*static_cast<WindowQuery*>(event.Info)); break;
            default: break;
        }
    }
    ui::Window::HandleEvent(event);
}

}  // namespace filelist
