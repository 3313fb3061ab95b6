#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace archive {

// Little-endian fields of the archive headers.
inline std::uint16_t Le16(const std::uint8_t* field)
{
    return static_cast<std::uint16_t>(field[0] | (field[1] << 8));
}

inline std::uint32_t Le32(const std::uint8_t* field)
{
    return static_cast<std::uint32_t>(field[0]) | (static_cast<std::uint32_t>(field[1]) << 8) |
           (static_cast<std::uint32_t>(field[2]) << 16) | (static_cast<std::uint32_t>(field[3]) << 24);
}

inline std::uint64_t Le64(const std::uint8_t* field)
{
    return static_cast<std::uint64_t>(Le32(field)) | (static_cast<std::uint64_t>(Le32(field + 4)) << 32);
}

// The CRC-32 of ZIP and ARJ (polynomial 0xEDB88320, reflected).
std::uint32_t Crc32(const std::uint8_t* data, std::size_t length);

// True when `text` holds a character beyond ASCII and is well-formed UTF-8
// throughout: a name that can only have been written in UTF-8.
bool IsUtf8BeyondAscii(std::string_view text);

// The listed name of a stored path (ZOO, ARC and ARJ): the bytes up to a zero
// byte or the end of the field, where every "/" starts the name afresh, cut to
// the first MaxEntryNameLength characters of the last component. A "\" is an
// ordinary character, as those archivers store "/" as the separator.
std::string LastComponentName(const std::uint8_t* field, std::size_t length);

}  // namespace archive
