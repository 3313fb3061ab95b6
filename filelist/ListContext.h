#pragma once

#include <chrono>

#include "archive/ControlFile.h"
#include "lists/ListLock.h"

namespace archiveview {
class ArchiverRunner;
}

namespace areas {
class AreaList;
}

namespace lists {
class StringQueue;
}

namespace filelist {

class WindowNumberSet;

// What main() builds for the list windows before the application exists,
// for the whole run: the window numbers, the areas, the clipboard and the
// archivers.
struct ListShared {
    WindowNumberSet& Numbers;
    areas::AreaList& Areas;
    lists::StringQueue& Clipboard;
    archive::ArchiverList& Archivers;
};

// What every list window shares for the whole run: main()'s objects, what
// runs the archivers on the terminal (the application), the list module's
// drawing-suspension counter and how long a save waits for another
// program's save of its list. The application owns it.
struct ListContext : ListShared {
    archiveview::ArchiverRunner& Archiver;
    int DrawSuspension = 0;
    std::chrono::milliseconds SavePatience = lists::LockPatience;
};

}  // namespace filelist
