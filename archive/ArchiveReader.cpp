/*
 * Gives the format readers their access to the archive file: reads at absolute offsets into a
 * zeroed buffer, with system faults raised as exceptions.
 */
#include "archive/ArchiveReader.h"

#include <algorithm>

#include "archive/ArchiveIoError.h"

namespace archive {

bool ArchiveReader::Open(std::string_view dosPath)
{
    File = platform::ByteFile::Open(dosPath, platform::ByteFile::Mode::Read);
    return File.has_value();
}

std::size_t ArchiveReader::ReadAt(std::uint64_t position, std::uint8_t* buffer, std::size_t count)
{
    // Header parsers can use the whole buffer after a short read, because the bytes not read are
    // zero rather than left over from an earlier header.
    std::fill(buffer, buffer + count, std::uint8_t{0});
    if (!File)
        return 0;
    // Seeking beyond the end is no fault: the read there just finds nothing.
    if (!File->Seek(position))
        throw ArchiveIoError("Error seeking in archive");
    const std::size_t got = File->Read(buffer, count);
    if (File->Failed())
        throw ArchiveIoError("Error reading archive");
    return got;
}

std::uint64_t ArchiveReader::FileSize() const
{
    return File ? File->Size() : 0;
}

}  // namespace archive
