#pragma once

#include <cstdint>

#include "archive/ArchiveReader.h"

namespace archive {

// Lists an ARJ archive: the main header comes first and is skipped, then one
// local header per stored file, each followed by its extended headers and its
// compressed data. A basic header size of 0 ends the archive.
class ArjReader final : public ArchiveReader {
public:
    void First(ArchiveEntry& entry) override;
    void Next(ArchiveEntry& entry) override;

private:
    std::uint64_t PastExtendedHeaders(std::uint64_t at);

    std::uint64_t Position = 0;  // 64-bit, so a huge size cannot wrap back
    bool Ended = true;
};

}  // namespace archive
