#pragma once

#include "archive/ControlFile.h"

namespace areas {
class AreaList;
}

namespace lists {
class StringQueue;
}

namespace filelist {

class WindowNumberSet;

// What every list window shares for the whole run, owned by main(): the
// window numbers, the areas, the clipboard, the archivers and the list
// module's drawing-suspension counter.
struct ListContext {
    WindowNumberSet& Numbers;
    areas::AreaList& Areas;
    lists::StringQueue& Clipboard;
    archive::ArchiverList& Archivers;
    int DrawSuspension = 0;
};

}  // namespace filelist
