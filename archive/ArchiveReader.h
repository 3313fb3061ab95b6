#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "archive/ArchiveTypes.h"
#include "platform/ByteFile.h"

namespace archive {

// Walks the headers of one archive format and reports one entry per stored
// file. The reader reads a file that its owner opened read-only and hands
// it (Attach), or one it opens itself (Open). First() and Next() fill an
// entry that the caller has cleared; leaving its Name empty ends the
// listing, and once ended a reader stays at the end. A fault the system
// reports while reading throws ArchiveIoError.
class ArchiveReader {
public:
    virtual ~ArchiveReader() = default;

    // Reads `file`, which the caller keeps open while the reader lives; the
    // archive's first header lies at `start`.
    void Attach(platform::ByteFile& file, std::uint64_t start = 0);
    // Opens the archive read-only and owns it; false when it cannot be opened.
    bool Open(std::string_view dosPath);
    virtual void First(ArchiveEntry& entry) = 0;
    virtual void Next(ArchiveEntry& entry) = 0;
    // True when the listing ended at damage that the format makes plain
    // (libarchive's readers say so); the program's own readers end a
    // damaged listing as they end any other.
    virtual bool EndedAtDamage() const { return false; }

protected:
    // Reads up to `count` bytes at `position` into `buffer`, which is cleared
    // first, so the bytes beyond the end of the file read as zero. Returns
    // the number of bytes read.
    std::size_t ReadAt(std::uint64_t position, std::uint8_t* buffer, std::size_t count);
    std::uint64_t FileSize() const;
    std::uint64_t Start() const { return StartOffset; }
    platform::ByteFile* File() { return Source; }

private:
    std::optional<platform::ByteFile> OwnFile;
    platform::ByteFile* Source = nullptr;
    std::uint64_t StartOffset = 0;
};

}  // namespace archive
