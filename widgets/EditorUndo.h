#pragma once

namespace widgets {

// The undo record of the current edit group: how many characters the group
// inserted before the cursor and how many it deleted. The deleted text
// itself waits at the back of the text's gap; a cursor move ends the group.
// The editor buffer owns it.
class EditorUndo {
public:
    bool Enabled = true;

    int Deleted() const { return DeletedCount; }
    int Inserted() const { return InsertedCount; }
    bool CanUndo() const { return DeletedCount != 0 || InsertedCount != 0; }

    // How much of a selection of sel characters an insertion over it must
    // save. A selection after the cursor is deleted text as a whole; one
    // before it may partly be text this group typed, which undo simply drops.
    int SavedShare(int sel, bool cursorAtStart) const;
    // A selection before the cursor of sel characters, of which saved go to
    // the record, is released.
    void ReleaseBefore(int sel, int saved) { InsertedCount -= sel - saved; }
    void Record(int deleted, int inserted);
    void Forget() { DeletedCount = InsertedCount = 0; }

private:
    int DeletedCount = 0;
    int InsertedCount = 0;
};

}  // namespace widgets
