#pragma once

#include <cstdint>
#include <string>

namespace filelist {

class FileListWindow;

// The record of the cmFindWindow question: the sender fills Number and
// empties Title; the window with that number fills in the rest.
struct WindowQuery {
    std::uint8_t Number = 0;
    std::uint16_t AreaIndex = 0;
    std::string Title;
    FileListWindow* Window = nullptr;
};

}  // namespace filelist
