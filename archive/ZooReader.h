#pragma once

#include <cstdint>

#include "archive/ArchiveReader.h"

namespace archive {

// Lists a ZOO archive by following the chain of directory entries that the
// archive header starts. The chain must move forward through the file: an
// entry whose next-position does not lie beyond it ends the listing, so a
// damaged archive whose chain loops cannot list without end.
class ZooReader final : public ArchiveReader {
public:
    void First(ArchiveEntry& entry) override;
    void Next(ArchiveEntry& entry) override;

private:
    std::uint64_t Position = 0;
    bool Ended = true;
};

}  // namespace archive
