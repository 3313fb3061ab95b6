#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "archive/ArchiveReader.h"
#include "archive/ArchiveTypes.h"

namespace archive {

// The listing of one archive for its callers: Open() picks the reader for the
// file's real format; First() and Next() then yield the entries until one
// comes back with an empty Name. It owns the reader, and so the open archive
// file, until it is opened again or destroyed.
class ArchiveDirectory {
public:
    // True when the file exists, is of a known format and could be opened.
    bool Open(std::string_view dosPath);
    // Both clear the entry first, and leave it cleared when nothing is open.
    void First(ArchiveEntry& entry);
    void Next(ArchiveEntry& entry);

    const std::string& Name() const { return DirectoryName; }
    bool HasReader() const { return Reader != nullptr; }

private:
    std::string DirectoryName;
    std::unique_ptr<ArchiveReader> Reader;
};

// A new, unopened reader for `type`; nullptr for ArchiveType::None.
std::unique_ptr<ArchiveReader> MakeArchiveReader(ArchiveType type);

}  // namespace archive
