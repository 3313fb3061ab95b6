#include "filelist/FileListWindow.h"

#include <algorithm>

#include "areas/AreaList.h"
#include "commands/Commands.h"
#include "filelist/DiskAdditionsQuestion.h"
#include "filelist/FileListView.h"
#include "filelist/ListCommands.h"
#include "filelist/ListContext.h"
#include "filelist/ListMessages.h"
#include "filelist/WindowNumberSet.h"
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

namespace filelist {

namespace {

// Takes the context as a parameter because the constructor calls it for the base class, before the
// member Context is bound. The index must already be in range.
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

}  // namespace

FileListWindow::FileListWindow(ui::Program& program, ListContext& context, const ui::Rect& bounds, int areaIndex,
                               const lists::LoadProgress& progress)
    : ui::Window(bounds, AreaName(context, areaIndex), context.Numbers.Take(*this)), Host(program), Shared(context)
{
    SetOptions(Options() | ui::option::Tileable);
    SetHelpContext(commands::hcListWindow);
    ui::Rect inside = GetExtent();
    inside.Grow(-1, -1);
    HBar = StandardScrollBar(false);
    ui::ScrollBar* v = StandardScrollBar(true);
    ListView = &Insert(std::make_unique<FileListView>(inside, HBar, v, Shared.DrawSuspension));
    ListView->OnDrawn = [this] { ShowPosition(); };

    const areas::FileArea& area = Shared.Areas.At(static_cast<std::size_t>(areaIndex));
    Area = areaIndex;
    Directory = area.FilePath;
    List = area.ListPath;
    RememberDiskVersion();
    Loaded = lists::LoadList(ListView->Store(), List, Directory, progress);
    // A list that was not there was nothing on disk, whatever lines stand in for it.
    if (DiskVersion)
        DiskBase = lists::ListBase::Of(ListView->Store());
    ReadProblem = Loaded.Unreadable ? Loaded.Problem : std::string{};
    FileDirectoryProblem = Loaded.DirectoryProblem;
    ListView->UpdateRanges();
    Modified = false;
}

std::string FileListWindow::PositionText(std::size_t line, int maxSize) const
{
    const std::size_t count = ListView->Store().Count();
    if (count < PositionShownFrom)
        return {};
    std::string text = "line " + ui::GroupDigits(line) + " of " + ui::GroupDigits(count);
    if (static_cast<int>(text.size()) > maxSize)
        text = ui::GroupDigits(line) + "/" + ui::GroupDigits(count);
    return static_cast<int>(text.size()) > maxSize ? std::string() : text;
}

std::string FileListWindow::GetPositionText(int maxSize)
{
    return PositionText(static_cast<std::size_t>(ListView->CurrentLine()) + 1, maxSize);
}

void FileListWindow::ShowPosition()
{
    if (WindowFrame == nullptr)
        return;
    // The bar makes room for the longest text of this list, so that it
    // keeps its length while the cursor moves.
    const int columns = ui::Frame::PositionTextColumns(PositionText(ListView->Store().Count(), Size().X - 6));
    const ui::Rect bar(2, Size().Y - 1, std::max(3, Size().X - 2 - columns), Size().Y);
    if (HBar != nullptr && HBar->GetBounds() != bar) {
        HBar->ChangeBounds(bar);
        HBar->DrawView();
    }
    WindowFrame->DrawBottomEdge();
}

void FileListWindow::RememberDiskVersion()
{
    DiskVersion = platform::StampOf(List);
}

FileListWindow::~FileListWindow()
{
    if (!NumberGiven)
        Shared.Numbers.Release(Number);
}

void FileListWindow::Closed()
{
    // The next window opened may take the number at once, before this one
    // is destroyed.
    Shared.Numbers.Release(Number);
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
        window = std::make_unique<FileListWindow>(program, context, bounds, areaIndex, [&](std::size_t lines) {
            return line.Step("Reading " + listPath + ": " + std::to_string(lines) + " lines   Esc stops");
        });
    }
    if (window->WasCancelled())
        return nullptr;
    if (!window->Problem().empty()) {
        ui::ShowError(program,
                      window->ListPath() + " cannot be read: " + window->Problem() + ". The list is not opened.");
        return nullptr;
    }
    if (window->IsUsable()) {
        if (!window->DirectoryProblem().empty())
            ui::ShowWarning(program, "The file directory " + window->FileDirectory() + " cannot be read: " +
                                         window->DirectoryProblem() + ". Its files show as <UNKNOWN>.");
        return window;
    }
    ui::ShowError(program, window->ListPath() + " cannot be opened: " + RefusalReason(window->LoadOutcome()) +
                               ". Nothing was changed.");
    return nullptr;
}

bool FileListWindow::SaveList()
{
    // The check against a save by someone else is made under the list's
    // lock, and so are the question about it and the taking in of the
    // entries added there, so that none can come between them and the rename.
    const lists::ExpectedVersion expected{DiskVersion};
    const lists::DiskChangeHandling onChange = MakeDiskChangeHandling();
    for (;;) {
        const lists::SaveResult saved =
            lists::SaveList(ListView->Store(), List, expected, onChange, Shared.SavePatience);
        switch (saved.Refused) {
            case lists::SaveRefusal::None: break;
            case lists::SaveRefusal::Busy:
            case lists::SaveRefusal::BusyHere:
                if (!AskToTryAgain(Host, List, saved.Refused == lists::SaveRefusal::BusyHere))
                    return false;
                continue;
            case lists::SaveRefusal::ChangedOnDisk: return false;
        }
        for (const std::string& message : saved.Messages)
            ShowListWarning(Host, message);
        if (!saved.Written)
            return false;
        MarkSaved(saved.Version);
        return true;
    }
}

bool FileListWindow::MayReplaceListOnDisk()
{
    return lists::MayReplaceList(List, platform::StampOf(List), lists::ExpectedVersion{DiskVersion},
                                 MakeDiskChangeHandling());
}

lists::DiskChangeHandling FileListWindow::MakeDiskChangeHandling()
{
    return {DiskBase, Directory,
            [this](const lists::DiskAdditions& additions) { return AskAboutDiskChange(additions); },
            [this](const lists::DiskAdditions& additions) { return TakeInDiskAdditions(additions); }};
}

lists::DiskChangeAnswer FileListWindow::AskAboutDiskChange(const lists::DiskAdditions& additions)
{
    if (additions.ChangedOtherwise)
        return AskToOverwrite(Host, List) ? lists::DiskChangeAnswer::Overwrite : lists::DiskChangeAnswer::Keep;
    return AskAboutDiskAdditions(Host, List, additions, lists::CountAlreadyListed(Lines(), additions), SavedSinceRead);
}

bool FileListWindow::TakeInDiskAdditions(const lists::DiskAdditions& additions)
{
    lists::TakeInResult taken;
    ChangeLines(ListChange::Lines, [&](lists::LineStore& store) {
        taken = lists::TakeInAdditions(store, additions);
        return taken.Taken > 0;
    });
    if (!taken.NoRoom)
        return true;
    ui::ShowError(Host, "The entries added to " + List + " on disk do not fit in the window (" +
                            ui::GroupDigits(lists::LineStore::MaxLines) + " lines). Nothing was saved.");
    return false;
}

void FileListWindow::MarkSaved(const std::optional<platform::FileStamp>& version)
{
    SetModified(false);
    DiskVersion = version;
    DiskBase = lists::ListBase::Of(ListView->Store());
    SavedSinceRead = true;
    // The history begins again at what was saved (at the end of a change
    // saved with its lines).
    if (Changing)
        SavedInChange = true;
    else
        History.Clear(lists::LineHistory::Beginning::Saved);
}

void FileListWindow::SetModified(bool modified)
{
    // Commands can call this after each change; the frame is redrawn only when the flag really
    // turns.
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
    // The question is about this list: it comes to the front first.
    Select();
    switch (ui::Ask(Host, SaveQuestion(List), ui::mfWarning | ui::mfYesNoCancel)) {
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
        Close();  // outside a program's tree the window goes at once: nothing may follow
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

const lists::LineStore& FileListWindow::Lines() const
{
    return ListView->Store();
}

bool FileListWindow::ChangeLines(ListChange what, const std::function<bool(lists::LineStore&)>& change)
{
    // A change inside another of this window's is part of its step.
    const bool outermost = !Changing;
    if (outermost) {
        Changing = true;
        SavedInChange = false;
        FilesChangedInChange.clear();
        History.BeginStep(ListView->Store(), Modified);
    }
    const bool changed = change(ListView->Store());
    if (outermost) {
        Changing = false;
        History.EndStep();
        if (!FilesChangedInChange.empty()) {
            History.Clear(lists::LineHistory::Beginning::FilesChanged);
            FilesChangedBy = std::move(FilesChangedInChange);
            FilesChangedInChange.clear();
        } else if (SavedInChange) {
            History.Clear(lists::LineHistory::Beginning::Saved);
        }
    }
    if (!changed)
        return false;
    ListView->UpdateRanges();
    ListView->Refresh();
    if (what == ListChange::Lines && !SavedInChange)
        SetModified();
    return true;
}

UndoOutcome FileListWindow::UndoLastChange()
{
    const std::optional<lists::LineHistory::Undone> undone = History.Undo(ListView->Store(), IsModified());
    if (!undone)
        return {false, History.Start(), FilesChangedBy};
    ShowTakenBack(*undone);
    return {true, History.Start(), FilesChangedBy};
}

bool FileListWindow::RedoUndoneChange()
{
    const std::optional<lists::LineHistory::Undone> redone = History.Redo(ListView->Store(), IsModified());
    if (!redone)
        return false;
    ShowTakenBack(*redone);
    return true;
}

void FileListWindow::ShowTakenBack(const lists::LineHistory::Undone& step)
{
    ListView->UpdateRanges();
    ShowLine(step.Line);
    ListView->Refresh();
    SetModified(step.ModifiedBefore);
}

void FileListWindow::EndHistoryAtFileChange(const std::string& command)
{
    if (Changing) {
        FilesChangedInChange = command;
        return;
    }
    History.Clear(lists::LineHistory::Beginning::FilesChanged);
    FilesChangedBy = command;
}

void FileListWindow::ShowLine(std::size_t line)
{
    const std::size_t count = ListView->Store().Count();
    const int target = static_cast<int>(std::min(line, count == 0 ? 0 : count - 1));
    const int rows = std::max(1, VisibleRows());
    const int top = ListView->TopLine();
    if (target >= top && target < top + rows)
        SetFocus({top, target - top});
    else
        SetFocus({std::max(0, target - rows / 2), target - std::max(0, target - rows / 2)});
}

int FileListWindow::CurrentLine() const
{
    return ListView->CurrentLine();
}

ListFocus FileListWindow::Focus() const
{
    return {ListView->TopLine(), ListView->CursorRow()};
}

int FileListWindow::VisibleRows() const
{
    return ListView->Size().Y;
}

void FileListWindow::SetFocus(const ListFocus& focus)
{
    if (focus.TopLine != ListView->TopLine())
        ListView->ScrollToLine(focus.TopLine);
    // The scroller may not reach the asked top: the cursor stays on the line.
    ListView->SetCursorRow(focus.TopLine + focus.CursorRow - ListView->TopLine());
}

void FileListWindow::MoveDown()
{
    ListView->MoveDown();
}

void FileListWindow::Redraw()
{
    ListView->Refresh();
}

ListTarget* FileListWindow::WindowForArea(int areaIndex, const std::function<bool(const ListTarget&)>& fits)
{
    for (int number = 0; number <= WindowNumberSet::Last; ++number) {
        ListTarget* open = Shared.Numbers.WindowAt(number);
        if (open != nullptr && open->AreaIndex() == areaIndex)
            return fits(*open) ? open : nullptr;
    }
    ui::Group& desktop = Host.DialogOwner();
    std::unique_ptr<FileListWindow> opened = OpenListWindow(Host, Shared, desktop.GetExtent(), areaIndex);
    if (opened == nullptr || !fits(*opened))
        return nullptr;
    return &desktop.Insert(std::move(opened));
}

void FileListWindow::HandleEvent(ui::Event& event)
{
    if (event.What == ui::EventKind::Broadcast) {
        if (event.Command == commands::cmCloseList) {
            CloseList();  // a closed window has left the desktop: nothing more for it
            return;
        }
        RunListCommand(event.Command, *this);
    }
    ui::Window::HandleEvent(event);
}

}  // namespace filelist
