#pragma once

#include <cstdint>

#include "archive/ArchiveReader.h"

namespace archive {

// Lists an LZH archive with level-0 headers: each header starts with its own
// size, and the compressed data follows it. A header size of 0, or the end of
// the file, ends the archive.
class LzhReader final : public ArchiveReader {
public:
    void First(ArchiveEntry& entry) override;
    void Next(ArchiveEntry& entry) override;

private:
    std::uint64_t position = 0;   // 64-bit, so a huge size cannot wrap back
    bool ended = true;
};

}  // namespace archive
