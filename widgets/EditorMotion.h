#pragma once

#include <cstdint>

namespace widgets {

class EditorText;
class EditorUndo;
class EditorSelection;
class EditorViewport;

// The cursor of the description editor and the moves that place it: the
// cursor is the gap of the text, its column is remembered here, and every
// move sets the selection and forgets the undo record's edit group. It works
// on the parts the editor buffer owns.
class EditorMotion {
public:
    EditorMotion(EditorText& storage, EditorUndo& undo, EditorSelection& marks, EditorViewport& viewport);
    EditorMotion(const EditorMotion&) = delete;
    EditorMotion& operator=(const EditorMotion&) = delete;

    int GetCursor() const;
    int GetCursorLine() const;
    int GetCursorColumn() const { return Column; }
    bool CursorLineVisible() const;
    void KeepCursorVisible(bool centre);
    void ScrollView(int column, int line);

    void SelectRange(int newStart, int newEnd, bool cursorAtStart);
    void PlaceCursor(int p, std::uint8_t selectMode);
    void StartSelection();
    void HideSelection();
    void SetMark(int digit);
    void SetParagraphEnd(int p);

    // After the text changed at the cursor: the column and the view's line
    // anchor follow the cursor.
    void FollowCursor();
    void Reset() { Column = 0; }

private:
    EditorText& Storage;
    EditorUndo& UndoRecord;
    EditorSelection& Marks;
    EditorViewport& Viewport;
    int Column = 0;
};

}  // namespace widgets
