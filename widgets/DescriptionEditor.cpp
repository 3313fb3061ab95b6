#include "widgets/DescriptionEditor.h"

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "ui/Commands.h"
#include "ui/Keys.h"
#include "ui/Program.h"
#include "ui/ScrollBar.h"
#include "widgets/EditorCommands.h"

namespace widgets {

namespace {

// Normal and selected text: the owning dialog's entries 26 and 27.
constexpr std::string_view EditorPalette = "\x1A\x1B";

constexpr std::uint8_t Cr = 0x0D;
constexpr std::uint8_t TabChar = 0x09;

}  // namespace

DescriptionEditor::DescriptionEditor(const ui::Rect& bounds, int bufferSize, EditorRequestHook hook,
                                     ui::ScrollBar* horizontal, ui::ScrollBar* vertical)
    : ui::View(bounds),
      Text(bufferSize, bounds.Width(), bounds.Height(), std::move(hook)),
      Horizontal(horizontal),
      Vertical(vertical)
{
    SetOptions(Options() | ui::option::Selectable);
    SetGrowMode(ui::grow::HiX | ui::grow::HiY);
    SetEventMask(ui::EventKind::MouseDown | ui::EventKind::KeyDown | ui::EventKind::Command | ui::EventKind::Broadcast);
    SetHelpContext(hcDescriptionEditor);
    ShowCursor();
    Text.View().Updates.SetSink(this);
}

DescriptionEditor::~DescriptionEditor()
{
    // Text is destroyed only after this body, so the sink goes first and no late update can call
    // into a view being torn down.
    Text.View().Updates.SetSink(nullptr);
}

void DescriptionEditor::ChangeBounds(const ui::Rect& bounds)
{
    SetBounds(bounds);
    Text.View().Resize(Size().X, Size().Y, Text.Store().LineCount());
}

std::string_view DescriptionEditor::GetPalette() const
{
    return EditorPalette;
}

// The command makes no difference: the answer depends on the text storage alone.
bool DescriptionEditor::Valid(std::uint16_t)
{
    return Text.Store().Valid();
}

void DescriptionEditor::Draw()
{
    for (int row = 0; row < Size().Y; ++row)
        DrawRow(row);
}

void DescriptionEditor::DrawRow(int row)
{
    const std::uint8_t normal = GetColor(1);
    const std::uint8_t selected = GetColor(2);
    const int width = std::max(0, Size().X);
    const int viewColumn = Text.View().Column();
    std::vector<ui::Cell> cells(static_cast<std::size_t>(viewColumn + width), ui::Cell{' ', normal});
    const int lineStart = Text.View().LineStartForRow(Text.Store(), row);
    if (lineStart >= 0) {
        int column = 0;
        int p = lineStart;
        std::uint8_t fill = normal;
        const int limit = static_cast<int>(cells.size());
        while (column < limit && p < Text.Store().Length()) {
            const std::uint8_t c = Text.Store().CharAt(p);
            const std::uint8_t attr = (p >= Text.Selection().Start() && p < Text.Selection().End()) ? selected : normal;
            if (c == Cr) {
                fill = attr;
                break;
            }
            if (c == TabChar) {
                do
                    cells[static_cast<std::size_t>(column++)] = ui::Cell{' ', attr};
                while (column < limit && column % 8 != 0);
            } else {
                cells[static_cast<std::size_t>(column++)] = ui::Cell{c, attr};
            }
            ++p;
        }
        for (; column < limit; ++column)
            cells[static_cast<std::size_t>(column)] = ui::Cell{' ', fill};
    }
    WriteCells(0, row, std::span<const ui::Cell>(cells).subspan(static_cast<std::size_t>(viewColumn)));
}

// The model counts columns and lines from the start of the text, the screen cursor from the view's
// corner: column 12 with view column 5 lands at 7.
void DescriptionEditor::PlaceScreenCursor()
{
    SetState(ui::state::CursorIns, Text.Edit.Overwrite);
    SetCursor(Text.Motion.GetCursorColumn() - Text.View().Column(), Text.Motion.GetCursorLine() - Text.View().Line());
}

// A full redraw covers the cursor's row, so the row flag matters only without the view flag. An
// inactive editor leaves the command set alone here, as it is shared with other views.
void DescriptionEditor::ApplyEditorUpdate(std::uint8_t flags)
{
    PlaceScreenCursor();
    if ((flags & updateflag::View) != 0)
        DrawView();
    else if ((flags & updateflag::Row) != 0)
        DrawRow(Text.Motion.GetCursorLine() - Text.View().Line());
    UpdateScrollBars();
    if (GetState(ui::state::Active))
        UpdateEditCommands();
}

void DescriptionEditor::UpdateScrollBars()
{
    if (Horizontal != nullptr)
        Horizontal->SetParams(Text.View().Column(), 0, EditorViewport::ColumnLimit - Size().X, Size().X / 2, 1);
    if (Vertical != nullptr)
        Vertical->SetParams(Text.View().Line(), 0, std::max(0, Text.Store().LineCount() - Size().Y), Size().Y - 1, 1);
}

void DescriptionEditor::UpdateEditCommands()
{
    const EditCommandState commands = Text.UpdateEditCommands(GetState(ui::state::Active));
    const std::pair<std::uint16_t, bool> states[] = {
        {ui::cmUndo, commands.Undo},   {ui::cmCut, commands.Cut},
        {ui::cmCopy, commands.Copy},   {ui::cmPaste, commands.Paste},
        {ui::cmClear, commands.Clear}, {cmFind, commands.Find},
        {cmReplace, commands.Replace}, {cmSearchAgain, commands.SearchAgain},
    };
    for (const auto& [command, enabled] : states) {
        if (enabled)
            EnableCommand(command);
        else
            DisableCommand(command);
    }
}

void DescriptionEditor::SetState(std::uint16_t flag, bool enable)
{
    // The base class goes first because UpdateEditCommands reads the Active state back through
    // GetState.
    ui::View::SetState(flag, enable);
    if ((flag & ui::state::Active) != 0)
        UpdateEditCommands();
    if ((flag & ui::state::Exposed) != 0 && enable)
        Text.View().Updates.EndUpdate();
}

void DescriptionEditor::HandleEvent(ui::Event& event)
{
    // Tab and Shift+Tab belong to the dialog, which moves the focus with
    // them as in every dialog; so do Ctrl+Tab and Alt+Tab. The tab stop is
    // Ctrl+O T, and Ctrl+I where the terminal tells it from Tab.
    if (event.What == ui::EventKind::KeyDown) {
        if (event.Key.KeyCode == ui::kbCtrlTab || event.Key.KeyCode == ui::kbAltTab)
            event.Key = ui::KeyEvent{ui::kbTab, 0};
        if (event.Key.KeyCode == ui::kbTab) {
            Text.CancelPrefix();  // a two-key command begun here ends with the focus
            return;
        }
    }
    ui::View::HandleEvent(event);
    switch (event.What) {
        case ui::EventKind::MouseDown:
            TrackMouse(event);
            ClearEvent(event);
            break;
        case ui::EventKind::KeyDown: HandleKey(event); break;
        case ui::EventKind::Command: {
            if (event.Command == ui::cmPasteText) {
                Text.Format.Paste(Text, event.Text, !Text.Motion.CursorLineVisible());
                ClearEvent(event);
                break;
            }
            ui::Program* program = GetProgram();
            const std::uint8_t shift = program != nullptr ? program->Backend().ShiftState() : 0;
            if (Text.HandleCommand(event.Command, shift))
                ClearEvent(event);
            break;
        }
        case ui::EventKind::Broadcast:
            if (event.Command == ui::cmScrollBarChanged && ScrollBarChanged(event))
                ClearEvent(event);
            break;
        default: break;
    }
}

void DescriptionEditor::HandleKey(ui::Event& event)
{
    const KeyResult result = Text.HandleKey(event.Key);
    switch (result.Outcome) {
        case KeyOutcome::Consumed: ClearEvent(event); break;
        case KeyOutcome::CommandLeft:
            event.What = ui::EventKind::Command;
            event.Command = result.Command;
            event.Subject = nullptr;
            break;
        case KeyOutcome::KeyLeft: event.Key = result.Key; break;
    }
}

void DescriptionEditor::TrackMouse(ui::Event& event)
{
    std::uint8_t selectMode = Text.Selection().ModeFor(event.Mouse.Shift);
    if (event.Mouse.Double)
        selectMode |= selectmode::Lines;
    do {
        Text.View().Updates.BeginUpdate();
        const ui::Point mouse = MakeLocal(event.Mouse.Where);
        if (event.What == ui::EventKind::MouseAuto) {
            int column = Text.View().Column();
            int line = Text.View().Line();
            if (mouse.X < 0)
                --column;
            if (mouse.X >= Size().X)
                ++column;
            if (mouse.Y < 0)
                --line;
            if (mouse.Y >= Size().Y)
                ++line;
            Text.Motion.ScrollView(column, line);
        }
        const int x = std::clamp(mouse.X, 0, std::max(0, Size().X - 1));
        const int y = std::clamp(mouse.Y, 0, std::max(0, Size().Y - 1));
        Text.Motion.PlaceCursor(Text.View().PositionAt(Text.Store(), x, y), selectMode);
        selectMode |= selectmode::Extend;
        Text.View().Updates.EndUpdate();
    } while (MouseEvent(event, ui::EventKind::MouseMove | ui::EventKind::MouseAuto));
}

bool DescriptionEditor::ScrollBarChanged(const ui::Event& event)
{
    if (event.Subject == nullptr)
        return false;
    if (Horizontal != nullptr && event.Subject == Horizontal) {
        Text.Motion.ScrollView(Horizontal->Value, Text.View().Line());
        return true;
    }
    if (Vertical != nullptr && event.Subject == Vertical) {
        Text.Motion.ScrollView(Text.View().Column(), Vertical->Value);
        return true;
    }
    return false;
}

}  // namespace widgets
