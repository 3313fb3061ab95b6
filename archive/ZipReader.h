#pragma once

#include <cstdint>

#include "archive/ArchiveReader.h"

namespace archive {

// Lists a ZIP archive by its local file headers, from the start of the file;
// the listing ends at a short header or one whose name length is 0, which is
// where the central directory begins in a well-formed archive.
class ZipReader final : public ArchiveReader {
public:
    // The same as Next(): the reader is used right after it was opened.
    void First(ArchiveEntry& entry) override;
    void Next(ArchiveEntry& entry) override;

private:
    std::uint64_t position = 0;
    bool ended = false;
};

}  // namespace archive
