#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ListOpsHarness.h"
#include "lists/ListCheck.h"
#include "lists/ListWriter.h"
#include "lists/NewEntries.h"

namespace listops {

// Adds every unlisted file of the area to its list with a two-line
// description and saves it under its lock, as a nightly --add-new does.
inline void AddNewFiles(ListOps& ops, int area)
{
    const areas::FileArea& where = ops.Areas.At(static_cast<std::size_t>(area));
    lists::AreaScan scan = lists::ScanArea(where.ListPath, where.FilePath);
    ASSERT_FALSE(scan.Failed());
    std::vector<lists::NewEntry> entries;
    for (const lists::DirectoryEntry& file : scan.New.Files)
        entries.push_back({file, {"About " + file.Name, "  and its second line"}});
    lists::InsertNewEntries(scan.Store, entries);
    ASSERT_TRUE(lists::SaveList(scan.Store, where.ListPath, lists::ExpectedVersion{scan.Stamp}).Written);
}

}  // namespace listops
