/*
 * Tells an archive's format from its first bytes, and turns to the file name only when no
 * signature matches.
 */
#include "archive/DetectArchiveType.h"

#include <array>
#include <cstdint>
#include <optional>

#include "platform/ByteFile.h"
#include "platform/DosPath.h"

namespace archive {

namespace {

bool HasLzhName(std::string_view dosPath)
{
    const std::size_t dot = dosPath.find('.');
    // Without a dot the path's own first four characters are compared, which cannot equal ".LZH".
    const std::string_view from = dot == std::string_view::npos ? dosPath : dosPath.substr(dot);
    return platform::UpperCaseAscii(from.substr(0, 4)) == ".LZH";
}

}  // namespace

ArchiveType DetectArchiveType(std::string_view dosPath)
{
    if (dosPath.empty())
        return ArchiveType::None;
    std::optional<platform::ByteFile> file = platform::ByteFile::Open(dosPath, platform::ByteFile::Mode::Read);
    if (!file)
        return ArchiveType::None;
    // Bytes not read stay zero, and no test below matches a zero byte.
    std::array<std::uint8_t, 11> start{};
    const std::size_t got = file->Read(start.data(), start.size());
    file->Close();
    if (got == 0)
        return ArchiveType::None;
    if (got >= 2 && start[0] == 0x60 && start[1] == 0xEA)
        return ArchiveType::Arj;
    if (got >= 2 && start[0] == 'P' && start[1] == 'K')
        return ArchiveType::Zip;
    // One byte is enough here, and got is at least 1 by now, so no length test is needed.
    if (start[0] == 0x1A)
        return ArchiveType::Arc;
    if (got >= 3 && start[0] == 'Z' && start[1] == 'O' && start[2] == 'O')
        return ArchiveType::Zoo;
    // The name comes last, so a file called X.LZH that begins with "PK" is still reported as Zip.
    if (HasLzhName(dosPath))
        return ArchiveType::Lzh;
    return ArchiveType::None;
}

}  // namespace archive
