#pragma once

#include <cstddef>
#include <cstdint>

#include "archive/ArchiveReader.h"

namespace archive {

// Lists an LZH archive: each header is followed by its member's compressed
// data, and a header size of 0, or the end of the file, ends the archive.
// Headers of levels 0 and 1 begin with a one-byte size, level 2 with a
// 16-bit total size, level 3 with a word size of 4 and a 32-bit total size;
// levels 1 to 3 keep the name, the directory and, past 4 GiB, the 64-bit
// sizes in extended headers. Directory entries (method -lhd-) are listed
// like files. Every file is listed with its directory, "\"-separated as
// level 0 stores it.
class LzhReader final : public ArchiveReader {
public:
    void First(ArchiveEntry& entry) override;
    void Next(ArchiveEntry& entry) override;

private:
    // Reads the header at `position` into `entry` and moves past its data;
    // false at the end of the archive.
    bool ReadHeader(ArchiveEntry& entry);

    std::uint64_t Position = 0;  // 64-bit, so a huge size cannot wrap back
    bool Ended = true;
};

}  // namespace archive
