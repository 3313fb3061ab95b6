#pragma once

#include <cstdint>

namespace widgets {

// Pending redraw work, collected while updates are locked.
namespace updateflag {
constexpr std::uint8_t Cursor = 0x01;  // the screen cursor and the edit commands
constexpr std::uint8_t Row = 0x02;     // the cursor's row
constexpr std::uint8_t View = 0x04;    // the whole view
}  // namespace updateflag

// Receives the redraw work the editor has collected once updates are
// unlocked. The view that owns the buffer implements it.
class EditorUpdateSink {
public:
    virtual ~EditorUpdateSink() = default;
    virtual void ApplyEditorUpdate(std::uint8_t flags) = 0;
};

// The redraw work of one event: requests made while the lock is held are
// gathered and handed to the sink once, when the outermost lock ends, so
// the view is drawn at most once per event. The viewport owns it.
class EditorUpdates {
public:
    void BeginUpdate() { ++Lock; }
    void EndUpdate();
    void RequestUpdate(std::uint8_t flags);
    void SetSink(EditorUpdateSink* sink) { Sink = sink; }
    int GetLock() const { return Lock; }

private:
    void Apply();

    EditorUpdateSink* Sink = nullptr;
    int Lock = 0;
    std::uint8_t Flags = 0;
};

}  // namespace widgets
