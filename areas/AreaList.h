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
    // `record` is the area's position in FILECFG.PRO (from 1, empty slots
    // counted), the number the BBS knows it by; 0 for an area of no record.
    void Add(FileArea area, std::size_t record = 0)
    {
        Areas.push_back(std::move(area));
        Records.push_back(record);
    }
    void Clear()
    {
        Areas.clear();
        Records.clear();
        LastAreaIndex = 0;
    }
    std::size_t Count() const { return Areas.size(); }
    bool IsEmpty() const { return Areas.empty(); }
    const FileArea& At(std::size_t index) const { return Areas.at(index); }
    std::size_t RecordNumber(std::size_t index) const { return Records.at(index); }

    // The area chosen the last time the Open filelist dialog ended with OK.
    int LastArea() const { return LastAreaIndex; }
    void SetLastArea(int index) { LastAreaIndex = index; }

private:
    std::vector<FileArea> Areas;
    std::vector<std::size_t> Records;
    int LastAreaIndex = 0;
};

}  // namespace areas
