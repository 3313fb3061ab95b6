#pragma once

#include <chrono>

#include "archive/ControlFile.h"
#include "lists/ListLock.h"

namespace areas {
class AreaList;
}

namespace lists {
class StringQueue;
}

namespace filelist {

class WindowNumberSet;

// What every list window shares for the whole run, owned by main(): the
// window numbers, the areas, the clipboard, the archivers, the list
// module's drawing-suspension counter and how long a save waits for
// another program's save of its list.
struct ListContext {
    WindowNumberSet& Numbers;
    areas::AreaList& Areas;
    lists::StringQueue& Clipboard;
    archive::ArchiverList& Archivers;
    int DrawSuspension = 0;
    std::chrono::milliseconds SavePatience = lists::LockPatience;
};

}  // namespace filelist
