#include "archive/ArchiveReader.h"

#include <algorithm>

#include "archive/ArchiveIoError.h"

namespace archive {

bool ArchiveReader::Open(std::string_view dosPath)
{
    file = platform::ByteFile::Open(dosPath, platform::ByteFile::Mode::Read);
    return file.has_value();
}

std::size_t ArchiveReader::ReadAt(std::uint64_t position, std::uint8_t* buffer, std::size_t count)
{
    std::fill(buffer, buffer + count, std::uint8_t{0});
    if (!file)
        return 0;
    // Seeking beyond the end is no fault: the read there just finds nothing.
    if (!file->Seek(position))
        throw ArchiveIoError("Error seeking in archive");
    const std::size_t got = file->Read(buffer, count);
    if (file->Failed())
        throw ArchiveIoError("Error reading archive");
    return got;
}

std::uint64_t ArchiveReader::FileSize() const
{
    return file ? file->Size() : 0;
}

}  // namespace archive
