#include "widgets/EditorDispatch.h"

#include <algorithm>

#include "ui/Commands.h"
#include "widgets/EditorBuffer.h"
#include "widgets/EditorCommands.h"
#include "widgets/EditorKeys.h"
#include "widgets/EditorLines.h"

namespace widgets {

namespace {

constexpr std::uint8_t Blank = 0x20;

}  // namespace

KeyResult EditorDispatch::HandleKey(EditorBuffer& editor, ui::KeyEvent key)
{
    // The second key of a pair is read without regard to case, and its
    // Shift (or Caps Lock: a terminal cannot tell them apart) only makes it
    // a capital, never a selection.
    std::uint8_t shiftState = key.Shift;
    // This test must come before TranslateKey, which is handed the prefix and can change it.
    if (PrefixState != 0 && key.CharCode() >= 0x20)
        shiftState = static_cast<std::uint8_t>(shiftState & ~ui::shift::AnyShift);
    const KeyTranslation translation = TranslateKey(key, PrefixState);
    if (translation.Kind == KeyTranslationKind::Prefix)
        return {KeyOutcome::Consumed, 0, key};
    // Taken before anything moves: it records whether the cursor's line was out of view when the
    // key arrived, and KeepCursorVisible gets it afterwards.
    const bool centre = !editor.Motion.CursorLineVisible();
    const std::uint8_t selectMode = editor.Selection().ModeFor(shiftState);
    if (translation.Kind == KeyTranslationKind::Command) {
        const std::uint16_t command = translation.Command;
        // ExecuteCommand does not know the search commands and would report them as not handled,
        // which would send them to the owner.
        if (command == cmFind || command == cmReplace || command == cmSearchAgain) {
            HandleCommand(editor, command, shiftState);
            return {KeyOutcome::Consumed, 0, key};
        }
        if (ExecuteCommand(editor, command, selectMode, centre))
            return {KeyOutcome::Consumed, 0, key};
        return {KeyOutcome::CommandLeft, command, key};
    }
    // Codes below 32 are not text, so a key that became no command goes back to the caller instead
    // of into the buffer.
    if (key.CharCode() < 32)
        return {KeyOutcome::KeyLeft, 0, key};
    TypeCharacter(editor, key.CharCode(), centre);
    return {KeyOutcome::Consumed, 0, key};
}

bool EditorDispatch::HandleCommand(EditorBuffer& editor, std::uint16_t command, std::uint8_t shiftState)
{
    const bool centre = !editor.Motion.CursorLineVisible();
    switch (command) {
        case cmFind: editor.Search.Find(editor); return true;
        case cmReplace: editor.Search.Replace(editor); return true;
        case cmSearchAgain: editor.Search.SearchAgain(editor, centre); return true;
        default: return ExecuteCommand(editor, command, editor.Selection().ModeFor(shiftState), centre);
    }
}

// Wrapping comes after the character is in and only once the cursor has passed the margin: with a
// margin of 70, column 70 stays and column 71 wraps. The cursor is brought into view last because
// wrapping can move it.
void EditorDispatch::TypeCharacter(EditorBuffer& editor, std::uint8_t ch, bool centre)
{
    editor.View().Updates.BeginUpdate();
    editor.Edit.TypeOver(ch);
    if (editor.Format.WordWrap && editor.Motion.GetCursorColumn() > editor.Format.RightMargin)
        editor.Format.WrapLine(editor, centre);
    editor.Motion.KeepCursorVisible(centre);
    editor.View().Updates.EndUpdate();
}

bool EditorDispatch::ExecuteCommand(EditorBuffer& editor, std::uint16_t command, std::uint8_t selectMode, bool centre)
{
    editor.View().Updates.BeginUpdate();
    bool handled = true;
    switch (command) {
        case ui::cmCut:
        case ui::cmCopy:
        case ui::cmPaste: break;  // there is no clipboard editor
        case ui::cmUndo: editor.Edit.UndoLastEdit(); break;
        case ui::cmClear: editor.Edit.DeleteSelection(); break;
        case cmInsMode: editor.Edit.ToggleOverwrite(); break;
        case cmStartSelect: editor.Motion.StartSelection(); break;
        case cmHideSelect: editor.Motion.HideSelection(); break;
        case cmNewLine: editor.Edit.BreakLine(selectMode); break;
        default:
            handled = ExecuteMoveCommand(editor, command, selectMode) || ExecuteDeleteCommand(editor, command) ||
                      ExecuteFormatCommand(editor, command, selectMode, centre);
            break;
    }
    if (!handled) {
        editor.View().Updates.EndUpdate();
        return false;
    }
    editor.Motion.KeepCursorVisible(centre);
    // Moving off a changed line leaves no blanks behind; breaking a line,
    // backspacing and tabbing keep the blanks the user is typing among. Undo
    // is not trimmed either: the trim would place the cursor without the
    // selection and so hide the text that undo has just brought back.
    if (command != cmNewLine && command != cmBackSpace && command != cmTabToStop && command != ui::cmUndo &&
        editor.Edit.Modified)
        editor.Edit.TrimLineEnd(selectMode);
    editor.View().Updates.EndUpdate();
    return true;
}

bool EditorDispatch::ExecuteMoveCommand(EditorBuffer& editor, std::uint16_t command, std::uint8_t selectMode)
{
    const EditorText& text = editor.Store();
    const EditorViewport& view = editor.View();
    const int cursor = editor.Motion.GetCursor();
    const int line = editor.Motion.GetCursorLine();
    int target = 0;
    switch (command) {
        case cmCharLeft: target = CharBefore(text, cursor); break;
        case cmCharRight: target = CharAfter(text, cursor); break;
        case cmWordLeft: target = WordBefore(text, cursor); break;
        case cmWordRight: target = WordAfter(text, cursor); break;
        case cmLineStart: target = StartOfLine(text, cursor); break;
        case cmLineEnd: target = EndOfLine(text, cursor); break;
        case cmLineUp: target = MoveByLines(text, cursor, -1); break;
        case cmLineDown: target = MoveByLines(text, cursor, 1); break;
        case cmPageUp: target = MoveByLines(text, cursor, -(view.Height() - 1)); break;
        case cmPageDown: target = MoveByLines(text, cursor, view.Height() - 1); break;
        case cmTextStart: target = 0; break;
        case cmTextEnd: target = text.Length(); break;
        case cmBottomRow: target = MoveByLines(text, cursor, view.Line() + view.Height() - line - 1); break;
        case cmTopRow: target = MoveByLines(text, cursor, view.Line() - line); break;
        default: return false;
    }
    editor.Motion.PlaceCursor(target, selectMode);
    return true;
}

bool EditorDispatch::ExecuteDeleteCommand(EditorBuffer& editor, std::uint16_t command)
{
    const EditorText& text = editor.Store();
    const int cursor = editor.Motion.GetCursor();
    switch (command) {
        case cmBackSpace: editor.Edit.RemoveRange(CharBefore(text, cursor), cursor, true); break;
        case cmDelChar: editor.Edit.RemoveRange(cursor, CharAfter(text, cursor), true); break;
        case cmDelWord: editor.Edit.RemoveRange(cursor, WordAfter(text, cursor), false); break;
        case cmDelStart: editor.Edit.RemoveRange(StartOfLine(text, cursor), cursor, false); break;
        case cmDelEnd: editor.Edit.RemoveRange(cursor, EndOfLine(text, cursor), false); break;
        case cmDelLine: editor.Edit.RemoveRange(StartOfLine(text, cursor), LineBelow(text, cursor), false); break;
        default: return false;
    }
    return true;
}

bool EditorDispatch::ExecuteFormatCommand(EditorBuffer& editor, std::uint16_t command, std::uint8_t selectMode,
                                          bool centre)
{
    if (command >= cmJumpMark0 && command <= cmJumpMark0 + 9) {
        JumpToMark(editor, command - cmJumpMark0, selectMode);
        return true;
    }
    if (command >= cmSetMark0 && command <= cmSetMark0 + 9) {
        editor.Motion.SetMark(command - cmSetMark0);
        return true;
    }
    EditorFormat& format = editor.Format;
    switch (command) {
        case cmCenterLine: format.CenterLine(editor); break;
        case cmToggleIndent: format.ToggleAutoIndent(editor); break;
        case cmOpenLine:
            editor.Edit.BreakLine(selectMode);
            editor.Motion.PlaceCursor(
                EndOfLine(editor.Store(), MoveByLines(editor.Store(), editor.Motion.GetCursor(), -1)), selectMode);
            break;
        case cmJumpLine: editor.Search.JumpToLine(editor, selectMode); break;
        case cmReformatDocument: format.ReformatDocument(editor); break;
        case cmReformatParagraph: format.ReformatParagraph(editor, centre); break;
        case cmRightMargin: format.AskRightMargin(editor); break;
        case cmScrollDown: ScrollDown(editor); break;
        case cmScrollUp: ScrollUp(editor); break;
        case cmSelectWord: SelectToWordEnd(editor); break;
        case cmTabSettings: format.AskTabSettings(editor); break;
        case cmTabToStop: format.TabToStop(editor, selectMode); break;
        case cmToggleWrap: format.ToggleWordWrap(editor); break;
        default: return false;
    }
    return true;
}

// Position 0 means that the mark is not set, and the jump does nothing. A mark past the end of the
// text is pulled back to the end: 500 in a text of 320 goes to 320.
void EditorDispatch::JumpToMark(EditorBuffer& editor, int digit, std::uint8_t selectMode)
{
    const int mark = editor.Selection().Mark(digit);
    if (mark != 0)
        editor.Motion.PlaceCursor(std::min(mark, editor.Store().Length()), selectMode);
}

void EditorDispatch::ScrollDown(EditorBuffer& editor)
{
    const EditorText& text = editor.Store();
    const EditorViewport& view = editor.View();
    const int p = editor.Motion.GetCursor();
    const int lineBefore = editor.Motion.GetCursorLine();
    editor.Motion.PlaceCursor(MoveByLines(text, p, view.Line() + view.Height() - lineBefore), 0);
    editor.Motion.KeepCursorVisible(false);
    if (editor.Motion.GetCursorLine() - lineBefore > view.Height() - 1)
        editor.Motion.PlaceCursor(MoveByLines(text, p, 1), 0);
    else
        editor.Motion.PlaceCursor(p, 0);
}

void EditorDispatch::ScrollUp(EditorBuffer& editor)
{
    const EditorText& text = editor.Store();
    const EditorViewport& view = editor.View();
    const int p = editor.Motion.GetCursor();
    const int lineBefore = editor.Motion.GetCursorLine();
    editor.Motion.PlaceCursor(MoveByLines(text, p, -(lineBefore - view.Line() + 1)), 0);
    editor.Motion.KeepCursorVisible(false);
    // The distance is measured from the line the cursor really reached, not from the one asked
    // for, which may lie before the start of the text.
    if (lineBefore - editor.Motion.GetCursorLine() > view.Height() - 1)
        editor.Motion.PlaceCursor(MoveByLines(text, p, -1), 0);
    else
        editor.Motion.PlaceCursor(p, 0);
}

// Selects from the cursor, not from the start of the word. On a blank or at the end of the line it
// returns before StartSelection, so an existing selection is left alone.
void EditorDispatch::SelectToWordEnd(EditorBuffer& editor)
{
    const EditorText& text = editor.Store();
    const int end = EndOfLine(text, editor.Motion.GetCursor());
    if (text.CharAt(editor.Motion.GetCursor()) == Blank || editor.Motion.GetCursor() == end)
        return;
    editor.Motion.StartSelection();
    // The loop looks one character ahead and stops on the word's last character; the step after it
    // takes that one in. In "cat dog" from position 0 the loop stops at 2 and the last step ends
    // at 3, selecting "cat". A one-letter word skips the loop.
    while (text.CharAt(editor.Motion.GetCursor() + 1) > 32 && editor.Motion.GetCursor() < end)
        editor.Motion.PlaceCursor(CharAfter(text, editor.Motion.GetCursor()), selectmode::Extend);
    editor.Motion.PlaceCursor(CharAfter(text, editor.Motion.GetCursor()), selectmode::Extend);
}

}  // namespace widgets
