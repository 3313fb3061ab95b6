#include "archive/ArchiveReader.h"

#include <algorithm>

#include "archive/ArchiveIoError.h"

namespace archive {

void ArchiveReader::Attach(platform::ByteFile& file, std::uint64_t start)
{
    OwnFile.reset();
    Source = &file;
    StartOffset = start;
}

bool ArchiveReader::Open(std::string_view dosPath)
{
    Source = nullptr;
    StartOffset = 0;
    OwnFile = platform::ByteFile::Open(dosPath, platform::ByteFile::Mode::Read);
    if (OwnFile)
        Source = &*OwnFile;
    return Source != nullptr;
}

std::size_t ArchiveReader::ReadAt(std::uint64_t position, std::uint8_t* buffer, std::size_t count)
{
    std::fill(buffer, buffer + count, std::uint8_t{0});
    if (Source == nullptr)
        return 0;
    // Seeking beyond the end is no fault: the read there just finds nothing.
    if (!Source->Seek(position))
        throw ArchiveIoError("Error seeking in archive");
    const std::size_t got = Source->Read(buffer, count);
    if (Source->Failed())
        throw ArchiveIoError("Error reading archive");
    return got;
}

std::uint64_t ArchiveReader::FileSize() const
{
    return Source != nullptr ? Source->Size() : 0;
}

}  // namespace archive
