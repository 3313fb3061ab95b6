#pragma once

#include <cstdint>
#include <string_view>

namespace widgets {

class EditorText;
class EditorUndo;
class EditorSelection;
class EditorViewport;
class EditorMotion;
class EditorFormat;
class EditorRequests;

// The changes of the description editor's text, which keep the undo record,
// the selection and marks, the cursor and the view in step: every change
// goes through one insertion at the cursor, and an insertion that does not
// fit is refused as a whole. It works on the parts the editor buffer owns.
class EditorEditing {
public:
    EditorEditing(EditorText& storage, EditorUndo& undo, EditorSelection& marks, EditorViewport& viewport,
                  EditorMotion& motion, const EditorFormat& format, const EditorRequests& requests);
    EditorEditing(const EditorEditing&) = delete;
    EditorEditing& operator=(const EditorEditing&) = delete;

    bool InsertChars(std::string_view text, bool selectText);
    bool DeleteSelection();
    // Types one character; in overwrite mode it replaces the one at the cursor.
    void TypeOver(std::uint8_t ch);
    // Whether `count` more characters fit in the text (the undo record gives way).
    bool HasRoomFor(int count) const;
    // Replaces start .. end by text without keeping anything for undo, so
    // that a replacement no longer than what it replaces always fits; false
    // (and nothing changed) when the text would not fit.
    bool ReplaceInPlace(int start, int end, std::string_view text);
    void RemoveRange(int start, int end, bool deleteSelection);
    void UndoLastEdit();
    void TrimLineEnd(std::uint8_t selectMode);
    void BreakLine(std::uint8_t selectMode);
    void ToggleOverwrite();
    // After a new text: cursor at the start, nothing selected, nothing to undo, unmodified.
    void Reset();

    bool Modified = false;
    bool Overwrite = false;
    // Whether the owner is told when the undo record gives way; formatting
    // commands, which end the edit group anyway, switch it off.
    bool ReportLostUndo = true;

private:
    bool InsertBytes(const std::uint8_t* source, int length, bool allowUndo, bool selectText);
    // Whether an insertion of length characters over a selection of sel
    // fits: as it is, once the undo record is dropped, or only when the
    // selection it replaces is not kept for undo either.
    enum class Room { Fits, RecordDropped, SelectionNotKept, None };
    Room MakeRoom(int sel, int length, bool cursorAtStart, bool allowUndo);

    EditorText& Storage;
    EditorUndo& UndoRecord;
    EditorSelection& Marks;
    EditorViewport& Viewport;
    EditorMotion& Cursor;
    const EditorFormat& Format;
    const EditorRequests& Requests;
};

}  // namespace widgets
