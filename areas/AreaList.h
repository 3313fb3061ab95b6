#pragma once

#include "areas/FileArea.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace areas {

// The file areas in the order of the BBS configuration, read once at start-up
// and kept by the application for the whole run. Windows address an area by
// its index.
class AreaList {
public:
    void Add(FileArea area) { Areas.push_back(std::move(area)); }
    void Clear()
    {
        Areas.clear();
        LastAreaIndex = 0;
    }
    std::size_t Count() const { return Areas.size(); }
    bool IsEmpty() const { return Areas.empty(); }
    const FileArea& At(std::size_t index) const { return Areas.at(index); }

    // The area chosen the last time the Open filelist dialog ended with OK.
    int LastArea() const { return LastAreaIndex; }
    void SetLastArea(int index) { LastAreaIndex = index; }

private:
    std::vector<FileArea> Areas;
    int LastAreaIndex = 0;
};

}  // namespace areas
