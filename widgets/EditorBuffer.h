#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "ui/Event.h"
#include "widgets/EditorDispatch.h"
#include "widgets/EditorFormat.h"
#include "widgets/EditorRequest.h"
#include "widgets/EditorSearch.h"
#include "widgets/EditorSelection.h"
#include "widgets/EditorText.h"
#include "widgets/EditorUndo.h"
#include "widgets/EditorViewport.h"

namespace widgets {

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

// The text model of the description editor. It joins the text storage, the
// undo record, the selection and marks and the view's numbers, and holds the
// editing operations that must keep them in step: every change of the text
// goes through one insertion at the cursor. Formatting, search and the key
// dispatch are parts of their own that work through these operations. The
// owning view draws it.
class EditorBuffer {
public:
    EditorBuffer(int bufferSize, int viewWidth, int viewHeight, EditorRequestHook hook = {});

    // Data transfer: a 16-bit text length, then the text, then zeros up to the buffer size.
    std::size_t DataSize() const { return static_cast<std::size_t>(Store().BufferSize()) + 2; }
    void GetData(std::span<std::uint8_t> record) const;
    void SetData(std::span<const std::uint8_t> record);
    std::string Text() const { return Storage.Text(); }
    void SetText(std::string_view text);

    const EditorText& Store() const { return Storage; }
    const EditorUndo& Undo() const { return UndoRecord; }
    const EditorSelection& Selection() const { return Marks; }
    EditorViewport& View() { return Viewport; }
    const EditorViewport& View() const { return Viewport; }

    int GetCursor() const { return Storage.Gap(); }
    int GetCursorLine() const { return Storage.GapLine(); }
    int GetCursorColumn() const { return CursorColumn; }
    bool CursorLineVisible() const { return Viewport.ShowsLine(GetCursorLine()); }
    void KeepCursorVisible(bool centre);
    void ScrollView(int column, int line) { Viewport.ScrollTo(column, line, Storage.LineCount()); }

    // Editing. Every change of the text goes through InsertChars.
    bool InsertChars(std::string_view text, bool selectText);
    bool DeleteSelection();
    // Types one character; in overwrite mode it replaces the one at the cursor.
    void TypeOver(std::uint8_t ch);
    // Whether `count` more characters fit beside the text and the undo record.
    bool HasRoomFor(int count) const;
    void RemoveRange(int start, int end, bool deleteSelection);
    void UndoLastEdit();
    void SelectRange(int newStart, int newEnd, bool cursorAtStart);
    void PlaceCursor(int p, std::uint8_t selectMode);
    void StartSelection();
    void HideSelection();
    void TrimLineEnd(std::uint8_t selectMode);
    void BreakLine(std::uint8_t selectMode);
    void ToggleOverwrite();
    void SetMark(int digit) { Marks.SetMark(digit, GetCursor()); }
    void SetParagraphEnd(int p) { Marks.ParagraphEnd = p; }

    // Events, already stripped of the view's concerns: a key (Tab excluded),
    // or a command from elsewhere.
    KeyResult HandleKey(ui::KeyEvent key) { return Dispatch.HandleKey(*this, key); }
    bool HandleCommand(std::uint16_t command, std::uint8_t shiftState)
    {
        return Dispatch.HandleCommand(*this, command, shiftState);
    }
    int GetPrefixState() const { return Dispatch.GetPrefixState(); }
    EditCommandState UpdateEditCommands(bool active) const;

    // Asks the owner through the request hook; an empty hook answers Cancel.
    std::uint16_t Ask(EditorRequest& request) const;
    std::uint16_t Ask(std::uint16_t code) const;

    bool Modified = false;
    bool Overwrite = false;
    EditorFormat Format;
    EditorSearch Search;

private:
    bool InsertBytes(const std::uint8_t* source, int length, bool allowUndo, bool selectText);
    void Reset();

    EditorText Storage;
    EditorUndo UndoRecord;
    EditorSelection Marks;
    EditorViewport Viewport;
    EditorDispatch Dispatch;
    EditorRequestHook Hook;
    int CursorColumn = 0;
};

}  // namespace widgets
