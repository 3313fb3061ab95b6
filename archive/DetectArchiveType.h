#pragma once

#include <cstddef>
#include <string_view>

#include "archive/ArchiveTypes.h"

namespace platform {
class ByteFile;
}

namespace archive {

// How far into a program the search for the archive of a self-extractor
// goes.
constexpr std::size_t SelfExtractorSearchSize = 64 * 1024;

// The format of the open `file`, whose DOS path is `name`, by its first
// bytes: ARJ (0x60 0xEA), ZIP ("PK"), LZH (a method id at bytes 2 to 6 and
// a consistent first header, whatever the first byte: a level-0 header of
// a four-character name starts with 0x1A), ARC (0x1A and a consistent
// first header), ZOO ("ZOO"), RAR ("Rar!" 1A 07 and 00, or 01 00 for RAR
// 5), 7z, CAB ("MSCF" and four zero bytes), tar ("ustar" at 257, or a
// gzip, bzip2 or xz stream that holds a tar). A program (named .EXE or
// .COM, or beginning with "MZ") is searched for the archive of a
// self-extractor: the first consistent LZH or ARJ header within its first
// 64 KiB, else a ZIP found from its end record. None for any other file,
// and when the file cannot be read. The name decides nothing else.
ArchiveFormat DetectArchiveFormat(platform::ByteFile& file, std::string_view name);

// The type of the file at `dosPath`: opened, detected and closed.
ArchiveType DetectArchiveType(std::string_view dosPath);

}  // namespace archive
