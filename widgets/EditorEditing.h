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
    // Whether `count` more characters fit beside the text and the undo record.
    bool HasRoomFor(int count) const;
    void RemoveRange(int start, int end, bool deleteSelection);
    void UndoLastEdit();
    void TrimLineEnd(std::uint8_t selectMode);
    void BreakLine(std::uint8_t selectMode);
    void ToggleOverwrite();
    // After a new text: cursor at the start, nothing selected, nothing to undo, unmodified.
    void Reset();

    bool Modified = false;
    bool Overwrite = false;

private:
    bool InsertBytes(const std::uint8_t* source, int length, bool allowUndo, bool selectText);

    EditorText& Storage;
    EditorUndo& UndoRecord;
    EditorSelection& Marks;
    EditorViewport& Viewport;
    EditorMotion& Cursor;
    const EditorFormat& Format;
    const EditorRequests& Requests;
};

}  // namespace widgets
