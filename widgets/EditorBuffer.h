#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ui/Event.h"
#include "widgets/EditorRequest.h"

namespace widgets {

// How PlaceCursor treats the selection: Extend keeps its anchor, Lines widens
// it to whole lines (a double click).
namespace selectmode {
constexpr std::uint8_t Extend = 0x01;
constexpr std::uint8_t Lines = 0x02;
}  // namespace selectmode

// Pending redraw work, collected while updates are locked.
namespace updateflag {
constexpr std::uint8_t Cursor = 0x01;   // the screen cursor and the edit commands
constexpr std::uint8_t Row = 0x02;      // the cursor's row
constexpr std::uint8_t View = 0x04;     // the whole view
}  // namespace updateflag

// Receives the redraw work the editor has collected once updates are
// unlocked. The view that owns the buffer implements it.
class EditorUpdateSink {
public:
    virtual ~EditorUpdateSink() = default;
    virtual void ApplyEditorUpdate(std::uint8_t flags) = 0;
};

// Which of the edit commands the editor offers in its current state.
struct EditCommandState {
    bool Cut = false;
    bool Copy = false;
    bool Paste = false;
    bool Undo = false;
    bool Clear = false;
    bool Find = false;
    bool Replace = false;
    bool SearchAgain = false;
    bool operator==(const EditCommandState&) const = default;
};

// The search parameters. They change only through an answer to the Find or
// Replace request other than Cancel.
struct SearchSettings {
    std::string FindText;
    std::string ReplaceText;
    std::uint16_t Options = 260;
    bool operator==(const SearchSettings&) const = default;
};

// What became of a key event the editor was given.
enum class KeyOutcome {
    Consumed,      // handled, or the first key of a two-key command
    CommandLeft,   // it became a command the editor does not act on; the owner gets it
    KeyLeft,       // an ordinary key the editor does not take (control characters)
};

struct KeyResult {
    KeyOutcome Outcome = KeyOutcome::Consumed;
    std::uint16_t Command = 0;          // for CommandLeft
    ui::KeyEvent Key;                   // the key as translated (for KeyLeft)
};

// The text model of the description editor: a gap buffer of fixed capacity
// with cursor, selection, undo of the current edit group, place marks, the
// key tables and every command. It knows the view's size as plain numbers so
// that scrolling works without a screen; the owning view draws it.
class EditorBuffer {
public:
    static constexpr int ColumnLimit = 256;       // the widest line that can be scrolled into view
    static constexpr int MaxBufferLength = 65520;
    static constexpr int DefaultRightMargin = 76;

    EditorBuffer(int bufferSize, int viewWidth, int viewHeight, EditorRequestHook hook = {});

    // Data transfer: a 16-bit text length, then the text, then zeros up to the buffer size.
    std::size_t DataSize() const { return static_cast<std::size_t>(BufferSize) + 2; }
    void GetData(std::span<std::uint8_t> record) const;
    void SetData(std::span<const std::uint8_t> record);
    std::string Text() const;
    void SetText(std::string_view text);
    bool Valid() const { return IsValid; }
    bool SetBufferSize(int size) const { return size <= BufferSize; }

    // Text primitives over positions 0 .. TextLength.
    std::uint8_t CharAt(int p) const;
    int EndOfLine(int p) const;
    int StartOfLine(int p) const;
    int CharAfter(int p) const;
    int CharBefore(int p) const;
    int LineBelow(int p) const { return CharAfter(EndOfLine(p)); }
    int LineAbove(int p) const { return StartOfLine(CharBefore(p)); }
    int ColumnAt(int lineStart, int p) const;
    int PositionAtColumn(int lineStart, int column) const;
    int MoveByLines(int p, int count) const;
    int WordAfter(int p) const;
    int WordBefore(int p) const;
    static bool IsWordChar(std::uint8_t c) { return c >= 33; }

    // Editing. InsertBytes is the one operation that changes the text.
    bool InsertBytes(const std::uint8_t* source, int length, bool allowUndo, bool selectText);
    bool InsertChars(const std::uint8_t* text, int length, bool selectText);
    bool InsertChars(std::string_view text, bool selectText);
    bool DeleteSelection();
    void RemoveRange(int start, int end, bool deleteSelection);
    void ShiftMarks(int inserted, int deleted, int start, int end);
    void UndoLastEdit();
    void SelectRange(int newStart, int newEnd, bool cursorAtStart);
    void PlaceCursor(int p, std::uint8_t selectMode);
    void StartSelection();
    void HideSelection();
    void TrimLineEnd(std::uint8_t selectMode);
    void BreakLine(std::uint8_t selectMode);
    void ToggleOverwrite() { Overwrite = !Overwrite; RequestUpdate(updateflag::Cursor); }
    void SetTextLength(int length);
    void InsertFrom(const EditorBuffer& other);

    // Scrolling and redraw bookkeeping.
    void ScrollView(int column, int line);
    void KeepCursorVisible(bool centre);
    void SetViewSize(int width, int height);
    bool CursorLineVisible() const { return CursorLine >= ViewLine && CursorLine < ViewLine + ViewHeight; }
    void BeginUpdate() { ++UpdateLock; }
    void EndUpdate();
    void RequestUpdate(std::uint8_t flags);
    void ApplyUpdate();
    void SetUpdateSink(EditorUpdateSink* sink) { Sink = sink; }
    // The start of the text line shown on view row `row` (row 0 is the top);
    // -1 for rows past the last line.
    int LineStartForRow(int row) const;
    // The text position under view cell (column, row), both already clamped into the view.
    int PositionAt(int column, int row) const;

    // Events, already stripped of the view's concerns: a key (Tab excluded),
    // or a command from elsewhere.
    KeyResult HandleKey(ui::KeyEvent key);
    bool HandleCommand(std::uint16_t command, std::uint8_t shiftState);
    std::uint8_t SelectModeFor(std::uint8_t shiftState) const;
    // Runs one command of the dispatch table; false when it is not the editor's.
    bool ExecuteCommand(std::uint16_t command, std::uint8_t selectMode, bool centre);
    void TypeCharacter(std::uint8_t ch, bool centre);

    // Formatting and navigation commands.
    bool WrapLine(bool centre);
    bool ReformatParagraph(std::uint8_t selectMode, bool centre);
    void ReformatDocument();
    void CenterLine(std::uint8_t selectMode);
    void TabToStop(std::uint8_t selectMode);
    void SetMark(int digit);
    void JumpToMark(int digit, std::uint8_t selectMode);
    void ScrollDown();
    void ScrollUp();
    void SelectToWordEnd();
    void Find();
    void Replace();
    void SearchAgain(bool centre);
    void JumpToLine(std::uint8_t selectMode);
    void AskRightMargin();
    void AskTabSettings();
    void ToggleWordWrap();
    void ToggleAutoIndent();

    EditCommandState UpdateEditCommands(bool active) const;

    // State, read-only.
    int GetBufferSize() const { return BufferSize; }
    int GetTextLength() const { return TextLength; }
    int GetGapLength() const { return GapLength; }
    int GetSelStart() const { return SelStart; }
    int GetSelEnd() const { return SelEnd; }
    int GetCursor() const { return Cursor; }
    int GetCursorColumn() const { return CursorColumn; }
    int GetCursorLine() const { return CursorLine; }
    int GetViewColumn() const { return ViewColumn; }
    int GetViewLine() const { return ViewLine; }
    int GetViewWidth() const { return ViewWidth; }
    int GetViewHeight() const { return ViewHeight; }
    int GetLineCount() const { return LineCount; }
    int GetDeletedCount() const { return DeletedCount; }
    int GetInsertedCount() const { return InsertedCount; }
    int GetParagraphEnd() const { return ParagraphEnd; }
    int GetPrefixState() const { return PrefixState; }
    int GetUpdateLock() const { return UpdateLock; }
    std::uint8_t GetUpdateFlags() const { return UpdateFlags; }
    int GetMark(int digit) const { return Marks[MarkSlot(digit)]; }
    bool HasSelection() const { return SelStart != SelEnd; }

    // Settings and flags the owner and the commands change.
    bool UndoEnabled = true;
    bool Modified = false;
    bool Selecting = false;
    bool Overwrite = false;
    bool AutoIndent = false;
    bool WordWrap = false;
    int RightMargin = DefaultRightMargin;
    std::string TabSettings;        // a non-blank marks a stop; at most 74 characters
    std::string JumpLineText;       // at most 4 characters
    SearchSettings Search;

private:
    static int MarkSlot(int digit) { return digit == 0 ? 9 : digit - 1; }
    int BufferOffset(int p) const { return p < Cursor ? p : p + GapLength; }
    int CountCrs(int offset, int length) const;
    void MoveGapTo(int p);
    std::uint16_t Ask(EditorRequest& request) const;
    std::uint16_t Ask(std::uint16_t code) const;
    bool ExecuteMoveCommand(std::uint16_t command, std::uint8_t selectMode);
    bool ExecuteDeleteCommand(std::uint16_t command);
    bool ExecuteFormatCommand(std::uint16_t command, std::uint8_t selectMode, bool centre);
    int UndoShare(int sel) const;
    void ReleaseSelectionBeforeCursor(int sel, int del, int selLines, bool allowUndo);
    bool WrapFirstWord(int lineStart);
    void FindParagraphEnd();
    bool JoinParagraphLines(bool centre);

    std::vector<std::uint8_t> Buffer;
    EditorRequestHook Hook;
    EditorUpdateSink* Sink = nullptr;
    bool IsValid = false;
    int BufferSize = 0;
    int TextLength = 0;
    int GapLength = 0;
    int SelStart = 0;
    int SelEnd = 0;
    int Cursor = 0;
    int CursorColumn = 0;
    int CursorLine = 0;
    int ViewColumn = 0;
    int ViewLine = 0;
    int ViewWidth = 1;
    int ViewHeight = 1;
    int LineCount = 1;
    int TopLineNumber = 0;
    int TopLinePosition = 0;
    int DeletedCount = 0;
    int InsertedCount = 0;
    int ParagraphEnd = 0;
    int PrefixState = 0;
    int UpdateLock = 0;
    std::uint8_t UpdateFlags = 0;
    std::array<int, 10> Marks{};
};

}  // namespace widgets
