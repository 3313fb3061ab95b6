#include "widgets/EditorBuffer.h"

#include "widgets/EditorCommands.h"
#include "widgets/EditorKeys.h"

namespace widgets {

std::uint8_t EditorBuffer::SelectModeFor(std::uint8_t shiftState) const
{
    return (Selecting || (shiftState & ui::shift::AnyShift) != 0) ? selectmode::Extend : 0;
}

KeyResult EditorBuffer::HandleKey(ui::KeyEvent key)
{
    const KeyTranslation translation = TranslateKey(key, PrefixState);
    if (translation.Kind == KeyTranslationKind::Prefix)
        return {KeyOutcome::Consumed, 0, key};
    const bool centre = !CursorLineVisible();
    const std::uint8_t selectMode = SelectModeFor(key.Shift);
    if (translation.Kind == KeyTranslationKind::Command) {
        const std::uint16_t command = translation.Command;
        if (command == cmFind || command == cmReplace || command == cmSearchAgain) {
            HandleCommand(command, key.Shift);
            return {KeyOutcome::Consumed, 0, key};
        }
        if (ExecuteCommand(command, selectMode, centre))
            return {KeyOutcome::Consumed, 0, key};
        return {KeyOutcome::CommandLeft, command, key};
    }
    if (key.CharCode() < 32)
        return {KeyOutcome::KeyLeft, 0, key};
    TypeCharacter(key.CharCode(), centre);
    return {KeyOutcome::Consumed, 0, key};
}

bool EditorBuffer::HandleCommand(std::uint16_t command, std::uint8_t shiftState)
{
    const bool centre = !CursorLineVisible();
    switch (command) {
        case cmFind:        Find(); return true;
        case cmReplace:     Replace(); return true;
        case cmSearchAgain: SearchAgain(centre); return true;
        default:            return ExecuteCommand(command, SelectModeFor(shiftState), centre);
    }
}

void EditorBuffer::TypeCharacter(std::uint8_t ch, bool centre)
{
    BeginUpdate();
    if (Overwrite && !HasSelection() && Cursor != EndOfLine(Cursor))
        SelEnd = CharAfter(Cursor);
    InsertChars(&ch, 1, false);
    if (WordWrap && CursorColumn > RightMargin)
        WrapLine(centre);
    KeepCursorVisible(centre);
    EndUpdate();
}

bool EditorBuffer::ExecuteCommand(std::uint16_t command, std::uint8_t selectMode, bool centre)
{
    BeginUpdate();
    bool handled = true;
    switch (command) {
        case cmCut:
        case cmCopy:
        case cmPaste:       break;   // there is no clipboard editor
        case cmUndo:        UndoLastEdit(); break;
        case cmClear:       DeleteSelection(); break;
        case cmInsMode:     ToggleOverwrite(); break;
        case cmStartSelect: StartSelection(); break;
        case cmHideSelect:  HideSelection(); break;
        case cmNewLine:     BreakLine(selectMode); break;
        default:
            handled = ExecuteMoveCommand(command, selectMode) || ExecuteDeleteCommand(command)
                || ExecuteFormatCommand(command, selectMode, centre);
            break;
    }
    if (!handled) {
        EndUpdate();
        return false;
    }
    KeepCursorVisible(centre);
    // Moving off a changed line leaves no blanks behind; breaking a line,
    // backspacing and tabbing keep the blanks the user is typing among. Undo
    // is not trimmed either: the trim would place the cursor without the
    // selection and so hide the text that undo has just brought back.
    if (command != cmNewLine && command != cmBackSpace && command != cmTabToStop && command != cmUndo
        && Modified)
        TrimLineEnd(selectMode);
    EndUpdate();
    return true;
}

bool EditorBuffer::ExecuteMoveCommand(std::uint16_t command, std::uint8_t selectMode)
{
    switch (command) {
        case cmCharLeft:  PlaceCursor(CharBefore(Cursor), selectMode); break;
        case cmCharRight: PlaceCursor(CharAfter(Cursor), selectMode); break;
        case cmWordLeft:  PlaceCursor(WordBefore(Cursor), selectMode); break;
        case cmWordRight: PlaceCursor(WordAfter(Cursor), selectMode); break;
        case cmLineStart: PlaceCursor(StartOfLine(Cursor), selectMode); break;
        case cmLineEnd:   PlaceCursor(EndOfLine(Cursor), selectMode); break;
        case cmLineUp:    PlaceCursor(MoveByLines(Cursor, -1), selectMode); break;
        case cmLineDown:  PlaceCursor(MoveByLines(Cursor, 1), selectMode); break;
        case cmPageUp:    PlaceCursor(MoveByLines(Cursor, -(ViewHeight - 1)), selectMode); break;
        case cmPageDown:  PlaceCursor(MoveByLines(Cursor, ViewHeight - 1), selectMode); break;
        case cmTextStart: PlaceCursor(0, selectMode); break;
        case cmTextEnd:   PlaceCursor(TextLength, selectMode); break;
        case cmBottomRow:
            PlaceCursor(MoveByLines(Cursor, ViewLine + ViewHeight - CursorLine - 1), selectMode);
            break;
        case cmTopRow:    PlaceCursor(MoveByLines(Cursor, ViewLine - CursorLine), selectMode); break;
        default:          return false;
    }
    return true;
}

bool EditorBuffer::ExecuteDeleteCommand(std::uint16_t command)
{
    switch (command) {
        case cmBackSpace: RemoveRange(CharBefore(Cursor), Cursor, true); break;
        case cmDelChar:   RemoveRange(Cursor, CharAfter(Cursor), true); break;
        case cmDelWord:   RemoveRange(Cursor, WordAfter(Cursor), false); break;
        case cmDelStart:  RemoveRange(StartOfLine(Cursor), Cursor, false); break;
        case cmDelEnd:    RemoveRange(Cursor, EndOfLine(Cursor), false); break;
        case cmDelLine:   RemoveRange(StartOfLine(Cursor), LineBelow(Cursor), false); break;
        default:          return false;
    }
    return true;
}

bool EditorBuffer::ExecuteFormatCommand(std::uint16_t command, std::uint8_t selectMode, bool centre)
{
    if (command >= cmJumpMark0 && command <= cmJumpMark0 + 9) {
        JumpToMark(command - cmJumpMark0, selectMode);
        return true;
    }
    if (command >= cmSetMark0 && command <= cmSetMark0 + 9) {
        SetMark(command - cmSetMark0);
        return true;
    }
    switch (command) {
        case cmCenterLine:        CenterLine(selectMode); break;
        case cmToggleIndent:      ToggleAutoIndent(); break;
        case cmInsertLine:
            BreakLine(selectMode);
            PlaceCursor(EndOfLine(MoveByLines(Cursor, -1)), selectMode);
            break;
        case cmJumpLine:          JumpToLine(selectMode); break;
        case cmReformatDocument:  ReformatDocument(); break;
        case cmReformatParagraph: ReformatParagraph(selectMode, centre); break;
        case cmRightMargin:       AskRightMargin(); break;
        case cmScrollDown:        ScrollDown(); break;
        case cmScrollUp:          ScrollUp(); break;
        case cmSelectWord:        SelectToWordEnd(); break;
        case cmTabSettings:       AskTabSettings(); break;
        case cmTabToStop:         TabToStop(selectMode); break;
        case cmToggleWrap:        ToggleWordWrap(); break;
        default:                  return false;
    }
    return true;
}

}  // namespace widgets
