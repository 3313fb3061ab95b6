#include "app/ListEditorApp.h"

#include <signal.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "app/AboutDialog.h"
#include "app/ClockView.h"
#include "app/HeapView.h"
#include "app/HelpWindow.h"
#include "app/RuntimeErrorReport.h"
#include "app/WindowListDialog.h"
#include "archive/ArchiverCommand.h"
#include "areas/AreaList.h"
#include "areas/AreaListReader.h"
#include "commands/Commands.h"
#include "filelist/FileListWindow.h"
#include "filelist/ListCommands.h"
#include "filelist/OpenFileListDialog.h"
#include "lists/RecoveryCopy.h"
#include "platform/CommandInterpreter.h"
#include "platform/DosPath.h"
#include "platform/Environment.h"
#include "ui/Commands.h"
#include "ui/Desktop.h"
#include "ui/Keys.h"
#include "ui/Menu.h"
#include "ui/MenuBar.h"
#include "ui/MessageBox.h"
#include "ui/MessageText.h"
#include "ui/StatusLine.h"
#include "widgets/EditorCommands.h"

namespace app {

namespace {

// "~"-marked hot letters; "@" stands for Alt, "^" for Ctrl and 0x18 (an up
// arrow) for Shift in the key texts.
const std::string ShiftMark = "\x18";

}  // namespace

ListEditorApp::ListEditorApp(ui::ScreenBackend& backend, const filelist::ListShared& shared,
                             const platform::Clock& clock, std::function<std::uint32_t()> freeMemory)
    : ui::Application(backend), Context{shared, *this}, SystemClock(clock), FreeMemory(std::move(freeMemory))
{
    BuildViews();
}

void ListEditorApp::Start(const std::vector<std::string>& lists, const std::vector<UnopenableList>& unopenable)
{
    Starting = true;
    const areas::AreaListResult areasRead = areas::ReadAreaList(Context.Areas, platform::GetEnv("PB"));
    const bool named = !lists.empty() || !unopenable.empty();
    // Lists named on the command line need no area list, so its complaint
    // would only be in the way.
    if (!areasRead.Message.empty() && !named)
        ui::ShowWarning(*this, areasRead.Message);
    if (named) {
        for (const std::string& list : lists) {
            if (QuitAsked)
                break;
            OpenListPath(list);
        }
        if (!unopenable.empty() && !QuitAsked)
            ShowUnopenable(unopenable);
        if (ActiveWindow() == nullptr && !QuitAsked)
            OpenList();
    } else if (areasRead.Code == 11 && !QuitAsked) {
        OpenWindow(0);
    } else if (!QuitAsked) {
        OpenList();
    }

    const ui::Point size = ScreenSize();
    Heap = &Insert(std::make_unique<HeapView>(ui::Rect(size.X - 10, size.Y - 1, size.X - 1, size.Y), FreeMemory));
    Clock = &Insert(std::make_unique<ClockView>(ui::Rect(size.X - 10, 0, size.X - 1, 1), SystemClock));
    Heap->DrawView();
    Clock->Update();
    Starting = false;
    if (QuitAsked) {
        QuitAsked = false;
        PutEvent(ui::Event::CommandEvent(commands::cmQuitAll));
    }
}

void ListEditorApp::ShowUnopenable(const std::vector<UnopenableList>& unopenable)
{
    std::string text = unopenable.size() == 1
                           ? "This list cannot be opened:"
                           : "These " + std::to_string(unopenable.size()) + " lists cannot be opened:";
    std::size_t longest = text.size();
    for (const std::string& line : UnopenableLines(unopenable)) {
        text += "\n" + line;
        longest = std::max(longest, line.size());
    }
    // A box as wide as the longest line where the screen has room, each
    // list on a row of its own.
    const ui::Point room = GetDesktop().Size();
    const int width = std::clamp(static_cast<int>(longest) + 6, 40, std::max(40, room.X - 2));
    const int rows = static_cast<int>(unopenable.size()) * (static_cast<int>(longest) / (width - 5) + 1) + 1;
    const int height = std::clamp(rows + 6, 9, std::max(9, room.Y));
    const ui::Rect bounds((room.X - width) / 2, (room.Y - height) / 2, (room.X + width) / 2, (room.Y + height) / 2);
    ui::AskIn(*this, bounds, text, ui::mfError | ui::mfOKButton, ui::MessageLayout::AsWritten);
}

void ListEditorApp::OpenWindow(int areaIndex)
{
    // A null result means that no window came about, and the desktop stays as it was. Otherwise
    // the desktop takes over the window.
    if (auto window = filelist::OpenListWindow(*this, Context, GetDesktop().GetExtent(), areaIndex))
        GetDesktop().Insert(std::move(window));
}

ListEditorApp::~ListEditorApp() = default;

namespace {

// Compares two list paths by the file they lead to, so different spellings of one file, or a link
// to it, count as equal. A path that has no host form equals nothing.
bool IsSameFile(const std::string& a, const std::string& b)
{
    const std::optional<std::string> hostA = platform::ToHostPath(a);
    const std::optional<std::string> hostB = platform::ToHostPath(b);
    if (!hostA || !hostB)
        return false;
    // With an error code given, a missing file is reported through it and not thrown.
    std::error_code error;
    if (std::filesystem::equivalent(*hostA, *hostB, error))
        return true;
    // A list not written yet is the same when its path is.
    return error && *hostA == *hostB;
}

// The directory part of a list path, ending in a separator, so that a file
// name can follow it as in an area's file path.
std::string DirectoryOf(const std::string& listPath)
{
    // The colon counts as a separator for paths with only a drive: "C:FILES.BBS" gives "C:",
    // "C:\BBS\FILES.BBS" gives "C:\BBS\", and a bare "FILES.BBS" gives ".\".
    const std::size_t separator = listPath.find_last_of("\\/:");
    if (separator == std::string::npos)
        return ".\\";
    return listPath.substr(0, separator + 1);
}

}  // namespace

void ListEditorApp::OpenListPath(const std::string& listPath)
{
    // Looks for a configured area first, so that its own file directory is used. An area added
    // below is found here too when the same list is opened again.
    for (std::size_t i = 0; i < Context.Areas.Count(); ++i) {
        if (IsSameFile(Context.Areas.At(i).ListPath, listPath)) {
            OpenWindow(static_cast<int>(i));
            return;
        }
    }
    // A list of no configured area gets an area of its own, titled with its
    // path, so that every list operation (Move to other window among them)
    // finds its directories as for any other area.
    Context.Areas.Add(areas::FileArea(listPath, DirectoryOf(listPath), listPath));
    // The area just added is the last one: with 12 areas before, it has index 12.
    OpenWindow(static_cast<int>(Context.Areas.Count() - 1));
}

namespace {

using ui::Item;
using ui::Separator;

// The list commands of one menu, from the table, each group after a
// separator.
void AddListCommands(ui::Menu& menu, std::uint8_t which)
{
    for (const filelist::ListCommand& row : filelist::ListCommands()) {
        if ((row.Menus & which) == 0)
            continue;
        if (row.StartsGroup && !menu.Items.empty() && !menu.Items.back().IsSeparator())
            menu.Items.push_back(Separator());
        menu.Items.push_back(Item(std::string(row.MenuText), row.Command, row.Key, std::string(row.KeyText)));
    }
}

ui::Menu SystemMenu()
{
    ui::Menu menu;
    menu.Items.push_back(Item("~A~bout", commands::cmAbout));
    menu.Items.push_back(Item("~D~os-Shell", commands::cmDosShell));
    menu.Items.push_back(Item("~Q~uit", commands::cmQuitAll, ui::kbAltX, "@X"));
    return menu;
}

ui::Menu FileMenu()
{
    ui::Menu menu;
    menu.Items.push_back(Item("~O~pen", commands::cmOpenList, ui::kbF3, "F3"));
    menu.Items.push_back(Separator());
    AddListCommands(menu, filelist::listmenu::File);
    menu.Items.push_back(Item("S~a~ve all", commands::cmSaveAll, ui::kbAltF2, "@F2"));
    menu.Items.push_back(Separator());
    menu.Items.push_back(Item("~C~lose", commands::cmCloseList, ui::kbAltF3, "@F3"));
    menu.Items.push_back(Item("C~l~ose all", commands::cmCloseAll));
    return menu;
}

ui::Menu ListMenu()
{
    ui::Menu menu;
    AddListCommands(menu, filelist::listmenu::List);
    return menu;
}

ui::Menu WindowMenu()
{
    ui::Menu menu;
    menu.Items.push_back(Item("~T~ile", ui::cmTile));
    menu.Items.push_back(Item("~C~ascade", ui::cmCascade));
    menu.Items.push_back(Item("~Z~oom", commands::cmWindowZoom, ui::kbF5, "F5"));
    menu.Items.push_back(Item("~R~esize", commands::cmWindowResize, ui::kbCtrlF5, "^F5"));
    menu.Items.push_back(Item("~N~ext", commands::cmWindowNext, ui::kbF6, "F6"));
    menu.Items.push_back(Item("~P~revious", commands::cmWindowPrev, ui::kbShiftF6, ShiftMark + "F6"));
    menu.Items.push_back(Separator());
    AddListCommands(menu, filelist::listmenu::Window);
    menu.Items.push_back(Separator());
    menu.Items.push_back(Item("~L~ist of windows", commands::cmWindowList, ui::kbAlt0, "@0"));
    return menu;
}

ui::Menu ArchiveMenu()
{
    ui::Menu menu;
    AddListCommands(menu, filelist::listmenu::Archive);
    return menu;
}

}  // namespace

std::unique_ptr<ui::MenuBar> ListEditorApp::InitMenuBar(const ui::Rect& bounds)
{
    ui::Menu bar;
    bar.Items.push_back(ui::SubMenu("~\xF0~", SystemMenu()));
    bar.Items.push_back(ui::SubMenu("~F~ile", FileMenu()));
    bar.Items.push_back(ui::SubMenu("~L~ist", ListMenu()));
    bar.Items.push_back(ui::SubMenu("~W~indow", WindowMenu()));
    bar.Items.push_back(ui::SubMenu("A~r~chive", ArchiveMenu()));
    ui::Rect r = bounds;
    // The bar takes the top row only; the bounds are the whole area given.
    r.B.Y = r.A.Y + 1;
    return std::make_unique<ui::MenuBar>(r, std::move(bar));
}

std::unique_ptr<ui::StatusLine> ListEditorApp::InitStatusLine(const ui::Rect& bounds)
{
    ui::Rect r = bounds;
    r.A.Y = r.B.Y - 1;
    // A row for each place with keys of its own, chosen by the help context
    // of the deepest focused view; the desktop's for any other.
    const std::uint16_t places[] = {widgets::hcDescriptionEditor,
                                    commands::hcListWindow,
                                    commands::hcArchiveView,
                                    ui::hcInputLine,
                                    ui::hcFileDialog,
                                    ui::hcDialog,
                                    commands::hcFileDescription};
    std::vector<ui::StatusDef> defs;
    for (const std::uint16_t context : places)
        defs.push_back(ui::StatusDef{context, context, StatusItems(TopicOfHelpContext(context))});
    defs.push_back(ui::StatusDef{0, 0xFFFF, StatusItems(HelpTopic::Desktop)});
    return std::make_unique<ui::StatusLine>(r, std::move(defs));
}

void ListEditorApp::PlaceGadgets()
{
    // These rectangles repeat the ones in Start; a change to one place has to be made in the
    // other.
    const ui::Point size = ScreenSize();
    if (Heap != nullptr)
        Heap->Locate(ui::Rect(size.X - 10, size.Y - 1, size.X - 1, size.Y));
    if (Clock != nullptr)
        Clock->Locate(ui::Rect(size.X - 10, 0, size.X - 1, 1));
}

void ListEditorApp::ScreenResized()
{
    // The framework takes over the new size first, since PlaceGadgets works from ScreenSize.
    ui::Application::ScreenResized();
    PlaceGadgets();
}

// Gives the desktop's current view, or null when there is no desktop or nothing on it. The view
// need not be a list window, so callers that need one cast and test it.
ui::View* ListEditorApp::ActiveWindow() const
{
    if (DeskTop == nullptr)
        return nullptr;
    return DeskTop->Current;
}

bool ListEditorApp::EndIfPending()
{
    if (PendingSignal) {
        if (const int signalNumber = PendingSignal(); signalNumber != 0) {
            EndOnSignal(signalNumber);
            return true;
        }
    }
    if (Backend().InputEnded()) {
        EndOnLostInput();
        return true;
    }
    return false;
}

void ListEditorApp::GetEvent(ui::Event& event)
{
    // Looked at first too, so that nothing is drawn for an event that will
    // never be handled.
    if (EndIfPending()) {
        event = ui::Event{};
        return;
    }
    ui::Application::GetEvent(event);
    if (EndIfPending()) {
        event = ui::Event{};
        return;
    }
    // Alt-X in a dialog of the start, or in the Open filelist dialog,
    // cancels it and quits after it.
    if (event.What == ui::EventKind::Command && event.Command == commands::cmQuitAll && ModalView() != nullptr &&
        ModalView() != this && (Starting || ChoosingList)) {
        event.Command = ui::cmCancel;
        QuitAsked = true;
    }
    // Help is taken here, before any modal view sees the event, so that F1
    // works in every dialog and shows the keys of the one that is up.
    if (event.What == ui::EventKind::Command && event.Command == commands::cmKeysHelp && !ShowingHelp) {
        ShowingHelp = true;
        ShowHelp(*this, FocusedTopic());
        ShowingHelp = false;
        ClearEvent(event);
    }
}

HelpTopic ListEditorApp::FocusedTopic() const
{
    // Every dialog has a help context (a question's is any dialog's); a
    // menu has none: then the active window's keys are shown.
    const ui::View* modal = ModalView();
    if (modal != nullptr && modal != this) {
        const HelpTopic topic = TopicOfHelpContext(ui::FocusedHelpContext(*modal));
        if (topic != HelpTopic::Desktop)
            return topic;
    }
    const ui::View* active = ActiveWindow();
    return active != nullptr ? TopicOfHelpContext(ui::FocusedHelpContext(*active)) : HelpTopic::Desktop;
}

void ListEditorApp::HandleEvent(ui::Event& event)
{
    if (event.What == ui::EventKind::Command && RouteCommand(event.Command)) {
        ClearEvent(event);
        return;
    }
    ui::Application::HandleEvent(event);
}

bool ListEditorApp::RouteCommand(std::uint16_t command)
{
    if (filelist::FindListCommand(command) != nullptr) {
        if (ui::View* w = ActiveWindow())
            ui::Message(w, ui::EventKind::Broadcast, command, nullptr);
        return true;
    }
    switch (command) {
        case commands::cmAbout: ShowAbout(); return true;
        case commands::cmQuitAll: QuitAll(); return true;
        case commands::cmDosShell: RunCommand(""); return true;
        case commands::cmOpenList: OpenList(); return true;
        case commands::cmCloseList:
        case ui::cmClose: CloseActiveList(); return true;
        case commands::cmSaveAll:
            ui::Message(this, ui::EventKind::Broadcast, commands::cmSaveList, nullptr);
            return true;
        case commands::cmCloseAll: CloseAllLists(); return true;
        case commands::cmWindowZoom:
        case commands::cmWindowResize:
            if (ui::View* w = ActiveWindow())
                ui::Message(w, ui::EventKind::Command, command == commands::cmWindowZoom ? ui::cmZoom : ui::cmResize,
                            w);
            return true;
        case commands::cmWindowNext:
        case commands::cmWindowPrev:
            if (ActiveWindow() != nullptr) {
                ui::Event next = ui::Event::CommandEvent(command == commands::cmWindowNext ? ui::cmNext : ui::cmPrev);
                ui::Application::HandleEvent(next);
            }
            return true;
        case commands::cmWindowList: RunWindowListDialog(*this, Context.Numbers); return true;
        default: return false;
    }
}

void ListEditorApp::OpenList()
{
    ChoosingList = true;
    const std::optional<int> chosen = filelist::RunOpenFileListDialog(*this, Context.Areas);
    ChoosingList = false;
    if (chosen) {
        // An Alt-X that only closed a dialog over the chooser (its help)
        // was taken back by the choice.
        QuitAsked = false;
        OpenWindow(*chosen);
    } else if (QuitAsked && !Starting) {
        QuitAsked = false;
        PutEvent(ui::Event::CommandEvent(commands::cmQuitAll));
    }
}

void ListEditorApp::CloseActiveList()
{
    ui::View* w = ActiveWindow();
    if (w == nullptr)
        return;
    if (auto* list = dynamic_cast<filelist::FileListWindow*>(w)) {
        if (!list->CloseList())
            return;
    } else {
        ui::Message(w, ui::EventKind::Broadcast, commands::cmCloseList, nullptr);
    }
    if (ActiveWindow() == nullptr)
        OpenList();
}

// Closes the list windows one after another and stops at the first that refuses, giving false;
// those already closed stay closed. Without a desktop there is nothing to close and the result is
// true. Other windows are left alone.
bool ListEditorApp::CloseAllLists()
{
    if (DeskTop == nullptr)
        return true;
    // The windows are gathered before any is closed, because closing can change the desktop's
    // collection while it is being walked.
    std::vector<filelist::FileListWindow*> lists;
    const auto& views = DeskTop->Subviews();
    for (auto it = views.rbegin(); it != views.rend(); ++it)
        if (auto* list = dynamic_cast<filelist::FileListWindow*>(it->get()))
            lists.push_back(list);
    for (filelist::FileListWindow* list : lists)
        if (!list->CloseList())
            return false;
    return true;
}

void ListEditorApp::QuitAll()
{
    // One list that refuses to close calls off the whole quit.
    if (!CloseAllLists())
        return;
    ui::Event quit = ui::Event::CommandEvent(ui::cmQuit);
    ui::Application::HandleEvent(quit);
}

void ListEditorApp::ShowAbout()
{
    ShowAboutBox(*this, SystemClock, ArchiversLine, SettingsLine);
}

void ListEditorApp::RunArchiver(const archive::ArchiverCommand& command)
{
    RunCommand("/c " + command.Command);
}

void ListEditorApp::RunCommand(std::string_view tail)
{
    // The tail is not cut to 255 characters: the archiver commands quote
    // every name, and a cut in the middle of a quoted name would hand the
    // archiver something else; the command builder bounds its commands.
    // A termination signal ends the child (and all it started) at once: the
    // program then ends as it does on a signal.
    SuspendScreen();
    platform::RunCommandInterpreter(tail, [this] { return EndIsPending(); });
    ResumeScreen();
}

std::vector<std::string> ListEditorApp::KeepUnsavedLists()
{
    std::vector<std::string> report;
    if (DeskTop == nullptr)
        return report;
    for (const auto& view : DeskTop->Subviews()) {
        const auto* list = dynamic_cast<const filelist::FileListWindow*>(view.get());
        if (list == nullptr || !list->IsModified())
            continue;
        const lists::RecoveryResult kept = lists::WriteRecoveryCopy(list->Lines(), list->ListPath());
        if (kept.Written)
            report.push_back("karvo: the unsaved changes of " + list->ListPath() + " are in " + kept.Path +
                             (kept.NotBeside.empty() ? "" : " (not beside the list: " + kept.NotBeside + ")"));
        else
            report.push_back("karvo: the unsaved changes of " + list->ListPath() +
                             " could not be kept: " + std::string(RuntimeErrorText(kept.Error.Code)));
    }
    return report;
}

namespace {

// Gives the name used in the closing message; a signal without a case here is shown by its number.
std::string SignalName(int signalNumber)
{
    switch (signalNumber) {
        case SIGHUP: return "SIGHUP (the terminal hung up)";
        case SIGTERM: return "SIGTERM";
        case SIGINT: return "SIGINT";
        case SIGQUIT: return "SIGQUIT";
        default: return "signal " + std::to_string(signalNumber);
    }
}

}  // namespace

void ListEditorApp::EndOnSignal(int signalNumber)
{
    GiveBackTerminal("ended by " + SignalName(signalNumber));
    if (EndProcess)
        EndProcess(signalNumber);
}

void ListEditorApp::EndOnLostInput()
{
    GiveBackTerminal("ended: the terminal's input ended (its connection dropped)");
    if (ExitProcess)
        ExitProcess(1);
}

void ListEditorApp::GiveBackTerminal(const std::string& why)
{
    const std::vector<std::string> report = KeepUnsavedLists();
    // The picture goes, so that nothing of it stays on a terminal without
    // an alternate screen; then the terminal is given back.
    Flush();
    const ui::Point size = Backend().Size();
    const std::vector<ui::Cell> blank(static_cast<std::size_t>(std::max(0, size.X)), ui::Cell{' ', 0x07});
    for (int y = 0; y < size.Y; ++y)
        Backend().WriteCells(0, y, blank);
    Backend().SetCursor({0, 0}, ui::CursorShape::Normal);
    Backend().Flush();
    SuspendScreen();
    std::string text = "karvo: " + why + "\n";
    for (const std::string& line : report)
        text += line + "\n";
    std::fputs(text.c_str(), stderr);
    std::fflush(stderr);
}

void ListEditorApp::Idle()
{
    ui::Application::Idle();  // the status line follows the focused view
    if (Heap != nullptr)
        Heap->Update(SystemClock.Now().Second);
    if (Clock != nullptr)
        Clock->Update();
}

int ListEditorApp::IdleWorkDueMs()
{
    return Clock != nullptr ? Clock->MsUntilNextSecond() : ui::Application::IdleWorkDueMs();
}

}  // namespace app
