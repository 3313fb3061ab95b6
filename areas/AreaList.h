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
    void Add(FileArea area) { areas_.push_back(std::move(area)); }
    void Clear() { areas_.clear(); lastArea_ = 0; }
    std::size_t Count() const { return areas_.size(); }
    bool IsEmpty() const { return areas_.empty(); }
    const FileArea& At(std::size_t index) const { return areas_.at(index); }

    // The area chosen the last time the Open filelist dialog ended with OK.
    int LastArea() const { return lastArea_; }
    void SetLastArea(int index) { lastArea_ = index; }

private:
    std::vector<FileArea> areas_;
    int lastArea_ = 0;
};

}  // namespace areas
