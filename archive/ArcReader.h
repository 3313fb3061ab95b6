#pragma once

#include <cstdint>

#include "archive/ArchiveReader.h"

namespace archive {

// Lists an ARC archive: member headers follow one another, each followed by
// its compressed data; a header with method 0 ends the archive.
class ArcReader final : public ArchiveReader {
public:
    void First(ArchiveEntry& entry) override;
    void Next(ArchiveEntry& entry) override;

private:
    std::uint64_t Position = 0;  // 64-bit, so a huge size cannot wrap back
    bool Ended = true;
};

}  // namespace archive
