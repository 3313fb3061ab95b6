#pragma once

#include <cstddef>
#include <cstdint>

#include "archive/ArchiveReader.h"

namespace archive {

// Lists an LZH archive: each header starts with its own size, and the
// compressed data follows it. A header size of 0, or the end of the file,
// ends the archive. Level-0 and level-1 headers are read alike (a level-1
// header's data size covers its extensions); a level-2 header, as today's
// LHA writers make by default, is read by its own layout.
class LzhReader final : public ArchiveReader {
public:
    void First(ArchiveEntry& entry) override;
    void Next(ArchiveEntry& entry) override;

private:
    void NextLevelTwo(ArchiveEntry& entry, std::size_t headerSize);

    std::uint64_t position = 0;   // 64-bit, so a huge size cannot wrap back
    bool ended = true;
};

}  // namespace archive
