#include "filelist/FileListView.h"

#include <algorithm>
#include <vector>

#include "lists/ListFormat.h"
#include "ui/Keys.h"
#include "ui/Palette.h"
#include "ui/ScrollBar.h"

namespace filelist {

namespace {

constexpr int RangeColumns = 78;
constexpr int WheelLines = 3;

// Fixed colours of unmarked rows, on a black background.
constexpr std::uint8_t NameAttr = 0x0B;
constexpr std::uint8_t DateAttr = 0x0C;
constexpr std::uint8_t SizeAttr = 0x0A;
constexpr std::uint8_t CounterAttr = 0x0F;
constexpr std::uint8_t TextAttr = 0x0B;
constexpr std::uint8_t CommentAttr = 0x0F;
// The focused line of the active window stands out across the row: black
// on cyan, or red on the marked rows' grey so that its mark still shows.
constexpr std::uint8_t FocusedAttr = 0x30;
constexpr std::uint8_t FocusedMarkedAttr = 0x74;

// The width of a file entry's name field, for a row whose name ends at its
// first blank (or with the row).
int NameFieldWidthOf(const std::string& text)
{
    return static_cast<int>(lists::NameFieldWidth(std::min(text.find(' '), text.size())));
}

// With a name field of 14 columns the date takes columns 14 to 21, the size 22 to 27, the counter
// 28 to 31, and the description starts at 32.
std::uint8_t EntryColumnAttr(int column, int nameField)
{
    if (column < nameField)
        return NameAttr;
    if (column < nameField + 8)
        return DateAttr;
    if (column < nameField + 14)
        return SizeAttr;
    if (column < nameField + 18)
        return CounterAttr;
    return TextAttr;
}

}  // namespace

FileListView::FileListView(const ui::Rect& bounds, ui::ScrollBar* hScrollBar, ui::ScrollBar* vScrollBar,
                           int& drawSuspension)
    : ui::Scroller(bounds, hScrollBar, vScrollBar), DrawSuspension(drawSuspension)
{
    SetGrowMode(ui::grow::HiX | ui::grow::HiY);
    SetOptions(Options() | ui::option::Selectable);
    ShowCursor();
    SetCursor(0, 0);
    AcceptEvents(ui::EventKind::MouseWheel);
    Rows.OnCountChanged = [this](int) { UpdateRanges(); };
}

std::string_view FileListView::GetPalette() const
{
    return ui::palette::Scroller;
}

int FileListView::CurrentLine() const
{
    const int count = static_cast<int>(Rows.Count());
    const int line = TopLine() + CursorRow();
    return std::max(0, std::min(line, count - 1));
}

void FileListView::SetCursorRow(int row)
{
    SetCursor(0, row);
}

void FileListView::UpdateRanges()
{
    SetLimit(RangeColumns, static_cast<int>(Rows.Count()));
}

void FileListView::ScrollToLine(int line)
{
    ScrollTo(0, line);
}

void FileListView::KeepCursorInRows()
{
    if (Cursor().Y < 0)
        SetCursor(0, 0);
    else if (Cursor().Y >= Size().Y)
        SetCursor(0, std::max(0, Size().Y - 1));
}

void FileListView::KeepCursorInList()
{
    const int count = static_cast<int>(Rows.Count());
    if (Cursor().Y >= count)
        SetCursor(0, std::max(0, count - 1));
}

// The base class goes first, so that whatever row it leaves the cursor on is brought back into the
// view.
void FileListView::ScrollDraw()
{
    ui::Scroller::ScrollDraw();
    KeepCursorInRows();
}

void FileListView::ChangeBounds(const ui::Rect& bounds)
{
    ui::Scroller::ChangeBounds(bounds);
    KeepCursorInRows();
}

void FileListView::Refresh()
{
    // Done even while drawing is suspended, so the cursor is right when the next draw comes.
    KeepCursorInList();
    if (DrawSuspension == 0)
        DrawView();
}

void FileListView::MoveUp()
{
    if (TopLine() + CursorRow() <= 0)
        return;
    SetCursor(0, CursorRow() - 1);
    if (CursorRow() < 0) {
        ScrollTo(0, TopLine() - 1);
        SetCursor(0, 0);
    }
}

void FileListView::MoveDown()
{
    if (TopLine() + CursorRow() >= static_cast<int>(Rows.Count()) - 1)
        return;
    SetCursor(0, CursorRow() + 1);
    if (CursorRow() >= Size().Y) {
        ScrollTo(0, TopLine() + 1);
        SetCursor(0, Size().Y - 1);
    }
}

void FileListView::MoveHome()
{
    ScrollTo(0, 0);
    SetCursor(0, 0);
}

void FileListView::MoveEnd()
{
    const int count = static_cast<int>(Rows.Count());
    ScrollTo(0, std::max(0, count - Size().Y));
    SetCursor(0, count >= Size().Y ? Size().Y - 1 : count - 1);
}

// A page is a window's height less one line, as that many single steps
// would go; it is taken in one scroll, so the bars follow once.
void FileListView::PageUp()
{
    const int line = TopLine() + CursorRow();
    const int steps = std::min(std::max(0, Size().Y - 1), line);
    const int row = std::max(CursorRow() - steps, 0);
    ScrollTo(0, line - steps - row);
    SetCursor(0, row);
    Refresh();
}

void FileListView::PageDown()
{
    const int line = TopLine() + CursorRow();
    const int last = static_cast<int>(Rows.Count()) - 1;
    const int steps = std::max(0, std::min(std::max(0, Size().Y - 1), last - line));
    const int row = std::min(CursorRow() + steps, std::max(0, Size().Y - 1));
    ScrollTo(0, line + steps - row);
    SetCursor(0, row);
    Refresh();
}

void FileListView::HandleEvent(ui::Event& event)
{
    if (event.What == ui::EventKind::KeyDown) {
        // A scroll inside a move draws nothing: the view is drawn once, after it.
        ++DrawSuspension;
        bool moved = true;
        switch (event.Key.KeyCode) {
            case ui::kbHome: MoveHome(); break;
            case ui::kbEnd: MoveEnd(); break;
            case ui::kbUp: MoveUp(); break;
            case ui::kbDown: MoveDown(); break;
            case ui::kbPgUp: PageUp(); break;
            case ui::kbPgDn: PageDown(); break;
            default: moved = false; break;
        }
        // Released before an unhandled key reaches the base class, so the suspension covers only
        // the moves above. The Refresh calls inside PageUp and PageDown draw nothing either; the
        // one below does it.
        --DrawSuspension;
        if (!moved) {
            ui::Scroller::HandleEvent(event);
            return;
        }
        Refresh();
        ClearEvent(event);
        return;
    }
    if (event.What == ui::EventKind::MouseWheel) {
        ScrollByWheel(event.Mouse.Buttons == ui::button::WheelUp ? -WheelLines : WheelLines);
        ClearEvent(event);
        return;
    }
    if (event.What == ui::EventKind::MouseDown && MouseInView(event.Mouse.Where)) {
        FocusRowAt(MakeLocal(event.Mouse.Where).Y);
        ClearEvent(event);
        return;
    }
    ui::Scroller::HandleEvent(event);
}

void FileListView::ScrollByWheel(int lines)
{
    // The focus keeps its row, so it moves with the text as the list scrolls.
    const int last = std::max(0, static_cast<int>(Rows.Count()) - Size().Y);
    ScrollTo(LeftColumn(), std::clamp(TopLine() + lines, 0, last));
    Refresh();
}

void FileListView::FocusRowAt(int row)
{
    const int count = static_cast<int>(Rows.Count());
    if (row < 0 || row >= Size().Y || TopLine() + row >= count)
        return;
    SetCursor(0, row);
    Refresh();
}

void FileListView::SetState(std::uint16_t flag, bool enable)
{
    ui::Scroller::SetState(flag, enable);
    // The focused line's colour follows the window's activity.
    if (flag == ui::state::Active && GetState(ui::state::Exposed))
        Refresh();
}

void FileListView::Draw()
{
    if (DrawSuspension > 0)
        return;
    const int count = static_cast<int>(Rows.Count());
    const int width = std::max(0, Size().X);
    const std::uint8_t markedAttr = GetColor(2);
    const std::string noText;
    std::vector<ui::Cell> row(static_cast<std::size_t>(width));
    for (int r = 0; r < Size().Y; ++r) {
        const int n = TopLine() + r;
        const std::string& text = n < count ? Rows.Text(static_cast<std::size_t>(n)) : noText;
        const lists::LineKind kind = n < count ? Rows.Kind(static_cast<std::size_t>(n)) : lists::LineKind::Comment;
        const bool marked = n < count && Rows.IsMarked(static_cast<std::size_t>(n));
        const bool focused = r == CursorRow() && n < count && GetState(ui::state::Active);
        // The colours: one for the whole row, or by column for an entry.
        std::uint8_t attr = CommentAttr;
        if (focused)
            attr = marked ? FocusedMarkedAttr : FocusedAttr;
        else if (marked)
            attr = markedAttr;
        else if (kind == lists::LineKind::Continuation)
            attr = TextAttr;
        // The characters from the left column on, blanks past the text.
        const std::size_t left = static_cast<std::size_t>(std::max(0, LeftColumn()));
        const std::size_t shown = left < text.size() ? std::min(text.size() - left, row.size()) : 0;
        for (std::size_t x = 0; x < shown; ++x)
            row[x] = ui::Cell{static_cast<std::uint8_t>(text[left + x]), attr};
        for (std::size_t x = shown; x < row.size(); ++x)
            row[x] = ui::Cell{' ', attr};
        if (kind == lists::LineKind::FileEntry && !focused && !marked) {
            // Each column block of an entry in its colour, from where it
            // begins (EntryColumnAttr) to where the next one does.
            const int nameField = NameFieldWidthOf(text);
            const int ends[] = {nameField, nameField + 8, nameField + 14, nameField + 18, LeftColumn() + width};
            int x = 0;
            for (const int end : ends) {
                const std::uint8_t blockAttr = EntryColumnAttr(LeftColumn() + x, nameField);
                for (; x < width && LeftColumn() + x < end; ++x)
                    row[static_cast<std::size_t>(x)].Attr = blockAttr;
            }
        }
        WriteCells(0, r, row);
    }
    if (OnDrawn)
        OnDrawn();
}

}  // namespace filelist
