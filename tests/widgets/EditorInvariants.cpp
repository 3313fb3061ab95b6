#include "tests/widgets/EditorInvariants.h"

#include <algorithm>
#include <array>

#include "ui/Keys.h"
#include "widgets/EditorLines.h"

namespace widgets::test {

std::string CheckEditorState(const EditorBuffer& editor)
{
    const EditorText& store = editor.Store();
    const int length = store.Length();
    if (length + editor.Store().GapLength() != editor.Store().BufferSize())
        return "text length + gap length != buffer size";
    if (length + editor.Undo().Deleted() > editor.Store().BufferSize())
        return "the undo record does not fit beside the text";
    if (editor.Selection().Start() < 0 || editor.Selection().Start() > editor.Selection().End() ||
        editor.Selection().End() > length)
        return "selection outside the text";
    if (editor.Motion.GetCursor() != editor.Selection().Start() &&
        editor.Motion.GetCursor() != editor.Selection().End())
        return "cursor not at an end of the selection";
    int crs = 0, crsBefore = 0;
    for (int p = 0; p < length; ++p) {
        if (store.CharAt(p) == '\r') {
            ++crs;
            crsBefore += p < editor.Motion.GetCursor() ? 1 : 0;
        }
    }
    if (store.LineCount() != crs + 1)
        return "line count != CRs + 1";
    if (editor.Motion.GetCursorLine() != crsBefore)
        return "cursor line != CRs before the cursor";
    const int lineStart = StartOfLine(editor.Store(), editor.Motion.GetCursor());
    if (editor.Motion.GetCursorColumn() != ColumnAt(editor.Store(), lineStart, editor.Motion.GetCursor()))
        return "cursor column out of step";
    if (editor.View().Line() < 0 ||
        editor.View().Line() > std::max(0, editor.Store().LineCount() - editor.View().Height()))
        return "view line out of range";
    if (editor.View().Column() < 0 ||
        editor.View().Column() > std::max(0, EditorViewport::ColumnLimit - editor.View().Width()))
        return "view column out of range";
    if (editor.View().Updates.GetLock() != 0)
        return "updates left locked";
    return {};
}

std::string CheckEditorInvariants(const EditorBuffer& editor)
{
    if (std::string broken = CheckEditorState(editor); !broken.empty())
        return broken;
    const int length = editor.Store().Length();
    const std::string text = editor.Text();
    if (static_cast<int>(text.size()) != length)
        return "text length differs from the buffer's";
    std::vector<std::uint8_t> record(editor.DataSize(), 0xEE);
    editor.GetData(record);
    if ((record[0] | (record[1] << 8)) != length ||
        !std::equal(text.begin(), text.end(), record.begin() + 2,
                    [](char c, std::uint8_t b) { return static_cast<std::uint8_t>(c) == b; }) ||
        std::any_of(record.begin() + 2 + length, record.end(), [](std::uint8_t b) { return b != 0; }))
        return "data record differs from the text";
    return {};
}

ui::KeyEvent KeyFromBytes(std::uint8_t a, std::uint8_t b)
{
    static constexpr std::array<std::uint16_t, 40> Bound{
        ui::kbLeft,     ui::kbRight,    ui::kbUp,        ui::kbDown,     ui::kbHome,    ui::kbEnd,      ui::kbPgUp,
        ui::kbPgDn,     ui::kbCtrlLeft, ui::kbCtrlRight, ui::kbCtrlHome, ui::kbCtrlEnd, ui::kbCtrlPgUp, ui::kbCtrlPgDn,
        ui::kbIns,      ui::kbDel,      ui::kbBack,      ui::kbCtrlBack, ui::kbEnter,   ui::kbTab,      ui::kbCtrlDel,
        ui::kbShiftDel, ui::kbShiftIns, ui::kbCtrlIns,   ui::kbCtrlK,    ui::kbCtrlQ,   ui::kbCtrlO,    ui::kbCtrlJ,
        ui::kbCtrlB,    ui::kbCtrlN,    ui::kbCtrlT,     ui::kbCtrlY,    ui::kbCtrlU,   ui::kbCtrlZ,    ui::kbCtrlW,
        ui::kbCtrlL,    ui::kbEsc,      ui::kbCtrlI,     ui::kbCtrlV,    ui::kbCtrlG,
    };
    const std::uint8_t shift = (a & 0x80) != 0 ? ui::shift::LeftShift : 0;
    switch (a & 0x03) {
        case 0:
        case 1: return {Bound[b % Bound.size()], shift};
        case 2: return {static_cast<std::uint16_t>(b), shift};  // any character or control code
        default: return {static_cast<std::uint16_t>(" abc.!?:x\r\n\t0123456789"[b % 23]), 0};
    }
}

}  // namespace widgets::test
