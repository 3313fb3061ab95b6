#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "ui/Event.h"
#include "widgets/EditorDispatch.h"
#include "widgets/EditorEditing.h"
#include "widgets/EditorFormat.h"
#include "widgets/EditorMotion.h"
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

// The text model of the description editor. It owns the text storage, the
// undo record, the selection and marks and the view's numbers, and joins the
// parts that work on them: the cursor's moves (Motion), the changes of the
// text that keep them in step (Edit), formatting, search and the key
// dispatch. Callers read a part through its const accessor and change the
// text only through Motion and Edit. The owning view draws it.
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

    // Events, already stripped of the view's concerns: a key (Tab excluded),
    // or a command from elsewhere.
    KeyResult HandleKey(ui::KeyEvent key) { return Dispatch.HandleKey(*this, key); }
    bool HandleCommand(std::uint16_t command, std::uint8_t shiftState)
    {
        return Dispatch.HandleCommand(*this, command, shiftState);
    }
    int GetPrefixState() const { return Dispatch.GetPrefixState(); }
    void CancelPrefix() { Dispatch.CancelPrefix(); }
    EditCommandState UpdateEditCommands(bool active) const;

    EditorFormat Format;
    EditorSearch Search;
    EditorRequests Requests;

private:
    EditorText Storage;
    EditorUndo UndoRecord;
    EditorSelection Marks;
    EditorViewport Viewport;

public:
    // Declared after the parts they work on.
    EditorMotion Motion;
    EditorEditing Edit;

private:
    EditorDispatch Dispatch;
};

}  // namespace widgets
