#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "archive/ArchiveReader.h"

namespace archive {

// Lists a ZIP archive from its central directory, which every writer puts at
// the end: it alone holds the true sizes of members written with data
// descriptors (encrypted or streamed archives) and the ZIP64 sizes, and it
// is read in a few large blocks. Where no central directory is found (a
// truncated upload, the first volume of a spanned set) the local headers are
// walked from the start of the file instead, up to the first header that is
// not a local header.
class ZipReader final : public ArchiveReader {
public:
    void First(ArchiveEntry& entry) override;
    void Next(ArchiveEntry& entry) override;
    // Finds the end record from the end of the file and the central
    // directory it names, also where a program in front of the archive has
    // moved every offset; false when there is none. First() starts with it.
    bool LocateCentralDirectory();

private:
    enum class Walk { Central, Local, Ended };

    bool FindCentralDirectory();
    void NextCentral(ArchiveEntry& entry);
    void NextLocal(ArchiveEntry& entry);
    // Makes the file's bytes [at, at + count) available through Bytes(at),
    // reading a large block when they are not held yet; false when the file
    // ends before them.
    bool Hold(std::uint64_t at, std::size_t count);
    const std::uint8_t* Bytes(std::uint64_t at) const { return Block.data() + (at - BlockStart); }

    Walk CurrentWalk = Walk::Ended;
    std::uint64_t Position = 0;
    std::uint64_t MembersLeft = 0;
    std::uint64_t DeclaredSize = 0;  // as the central directory's end record declares

    std::vector<std::uint8_t> Block;
    std::uint64_t BlockStart = 0;
    std::size_t BlockLength = 0;  // bytes of the block that the file holds
};

}  // namespace archive
