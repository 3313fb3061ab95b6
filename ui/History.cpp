#include "ui/History.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "ui/Commands.h"
#include "ui/Group.h"
#include "ui/HotText.h"
#include "ui/InputLine.h"
#include "ui/Keys.h"
#include "ui/ListViewer.h"
#include "ui/Palette.h"
#include "ui/Program.h"
#include "ui/ScrollBar.h"
#include "ui/Window.h"

namespace ui {

namespace {

// The list window's colours, mapped into the dialog's palette: frame
// passive, active and icon, scroll bar page and controls, list normal and
// focused.
constexpr std::string_view HistoryWindowPalette = "\x13\x13\x15\x18\x17\x13\x14";
// The list's colours in the list window's palette: active, inactive,
// focused, selected, divider.
constexpr std::string_view HistoryViewerPalette = "\x06\x06\x07\x06\x06";

// The earlier texts, most recent first; Enter or a double click chooses,
// Esc cancels.
class HistoryViewer : public ListViewer {
public:
    HistoryViewer(const Rect& bounds, ScrollBar* h, ScrollBar* v, std::vector<std::string> entries)
        : ListViewer(bounds, 1, h, v), Entries(std::move(entries))
    {
        SetRange(static_cast<int>(Entries.size()));
        if (Range > 0)
            FocusItem(0);
    }
    std::string_view GetPalette() const override { return HistoryViewerPalette; }
    std::string GetText(int item, int maxLen) override
    {
        if (item < 0 || item >= static_cast<int>(Entries.size()))
            return {};
        const std::string text = " " + Entries[static_cast<std::size_t>(item)];
        return text.substr(0, static_cast<std::size_t>(std::max(0, maxLen)));
    }
    void HandleEvent(Event& event) override
    {
        const bool chooseByMouse = event.What == EventKind::MouseDown && event.Mouse.Double;
        const bool chooseByKey = event.What == EventKind::KeyDown && event.Key.KeyCode == kbEnter;
        if (chooseByKey || (event.What == EventKind::KeyDown && event.Key.KeyCode == kbEsc)) {
            if (Owner() != nullptr)
                Owner()->EndModal(chooseByKey ? cmOK : cmCancel);
            ClearEvent(event);
            return;
        }
        ListViewer::HandleEvent(event);
        if (chooseByMouse && Owner() != nullptr)
            Owner()->EndModal(cmOK);
    }
    void SelectItem(int) override
    {
        if (Owner() != nullptr)
            Owner()->EndModal(cmOK);
    }
    std::string Selection() const
    {
        if (Focused < 0 || Focused >= static_cast<int>(Entries.size()))
            return {};
        return Entries[static_cast<std::size_t>(Focused)];
    }

private:
    std::vector<std::string> Entries;
};

class HistoryWindow : public Window {
public:
    HistoryWindow(const Rect& bounds, std::vector<std::string> entries) : Window(bounds, "", 0)
    {
        // Close is the only icon wanted: without the zoom and grow flags the frame offers neither
        // a zoom icon nor a resize grip.
        Flags = wfClose;
        Rect inner = GetExtent();
        // Leaves one cell for the border on every side: an extent of 0,0 to 24,8 becomes 1,1 to
        // 23,7.
        inner.Grow(-1, -1);
        ScrollBar* bar = StandardScrollBar(true);
        Viewer = &Insert(std::make_unique<HistoryViewer>(inner, nullptr, bar, std::move(entries)));
    }
    std::string_view GetPalette() const override { return HistoryWindowPalette; }
    // These events are taken before the base class sees them, so closing only ends the modal run.
    // The window itself stays until OpenList has read the selection and removes it.
    void HandleEvent(Event& event) override
    {
        // A click outside the list, or its close icon, gives up.
        if ((event.What == EventKind::MouseDown && !ContainsMouse(event)) ||
            (event.What == EventKind::Command && (event.Command == cmClose || event.Command == cmCancel))) {
            EndModal(cmCancel);
            ClearEvent(event);
            return;
        }
        Window::HandleEvent(event);
    }
    std::string Selection() const { return Viewer->Selection(); }

private:
    // Owned by the window as a subview; this is just a way to reach it.
    HistoryViewer* Viewer = nullptr;
};

constexpr std::uint8_t IconLeft = 0xDE;
constexpr std::uint8_t IconArrow = 0x19;
constexpr std::uint8_t IconRight = 0xDD;

}  // namespace

History::History(const Rect& bounds, InputLine* link, std::uint16_t historyId)
    : View(bounds), Link(link), HistoryId(historyId)
{
    SetOptions(Options() | option::PostProcess);
    AcceptEvents(EventKind::Broadcast);
}

std::string_view History::GetPalette() const
{
    return palette::History;
}

void History::Draw()
{
    std::vector<Cell> row(static_cast<std::size_t>(std::max(0, Size().X)), Cell{' ', GetColor(2)});
    const std::uint8_t icon[] = {IconLeft, '~', IconArrow, '~', IconRight};
    PutHotText(row, 0, std::string_view(reinterpret_cast<const char*>(icon), sizeof icon), GetColor(2), GetColor(1));
    WriteCells(0, 0, row);
}

void History::HandleEvent(Event& event)
{
    View::HandleEvent(event);
    const bool opens =
        event.What == EventKind::MouseDown || (event.What == EventKind::KeyDown && event.Key.KeyCode == kbDown &&
                                               Link != nullptr && Link->GetState(state::Focused));
    if (opens) {
        OpenList();
        ClearEvent(event);
    } else if (event.What == EventKind::Broadcast && event.Command == cmRecordHistory) {
        RecordHistory();
    }
}

void History::RecordHistory()
{
    if (Program* program = GetProgram(); program != nullptr && Link != nullptr)
        program->Histories().Add(HistoryId, Link->Data);
}

bool History::OpenList()
{
    Program* program = GetProgram();
    if (Link == nullptr || Owner() == nullptr || program == nullptr)
        return false;
    Link->Select();
    if (!Link->GetState(state::Selected))
        return false;
    std::vector<std::string> entries = program->Histories().Entries(HistoryId);
    // The list hangs below the line, as wide as the line and its icon.
    Rect r = Link->GetBounds();
    r.A.X -= 1;
    r.B.X = std::max(r.B.X + 1, GetBounds().B.X);
    r.A.Y -= 1;
    r.B.Y += 7;
    r.Intersect(Owner()->GetExtent());
    r.B.Y -= 1;
    if (r.Height() < 3 || r.Width() < 4)
        return false;
    auto popup = std::make_unique<HistoryWindow>(r, std::move(entries));
    // Inserted unselectable, so that the run below saves the line as the
    // dialog's current view and gives the focus back to it afterwards.
    popup->SetOptions(popup->Options() & static_cast<std::uint16_t>(~option::Selectable));
    HistoryWindow& window = Owner()->Insert(std::move(popup));
    window.SetOptions(window.Options() | option::Selectable);
    const std::uint16_t result = Owner()->ExecView(window);
    const std::string chosen = window.Selection();
    Owner()->Remove(window);
    if (result != cmOK || chosen.empty())
        return false;
    Link->SetText(chosen);
    Link->SelectAll(true);
    return true;
}

}  // namespace ui
