/*
 * Merges redraw requests as flag bits and passes them to the sink when no lock is held.
 */
#include "widgets/EditorUpdates.h"

namespace widgets {

void EditorUpdates::EndUpdate()
{
    if (Lock > 0) {
        --Lock;
        if (Lock == 0)
            Apply();
    }
}

void EditorUpdates::RequestUpdate(std::uint8_t flags)
{
    Flags = static_cast<std::uint8_t>(Flags | flags);
    if (Lock == 0)
        Apply();
}

void EditorUpdates::Apply()
{
    if (Flags == 0)
        return;
    // Cleared before the call, so that a request the sink makes while drawing is not wiped out.
    const std::uint8_t flags = Flags;
    Flags = 0;
    if (Sink != nullptr)
        Sink->ApplyEditorUpdate(flags);
}

}  // namespace widgets
