#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace archive {

// The layout rules of an LZH member header, shared by the type detection
// and the reader. Levels 0 and 1 begin with a one-byte size (of what
// follows the first two bytes), level 2 with the 16-bit size of the whole
// header, level 3 with a word size of 4 and a 32-bit size at 24; the level
// is the byte at 20 and the method id ("-lh5-") lies at 2 to 6.
namespace lzh {

constexpr std::size_t LevelOffset = 20;
constexpr std::size_t MethodOffset = 2;
constexpr std::size_t BaseSize = 22;  // up to the name length of levels 0 and 1

// True for the five bytes of a method id: "-lh?-", "-lz?-" or "-pm?-".
bool IsMethodId(const std::uint8_t* method);

// The end of a chain of extended headers whose first size field lies at
// `sizeAt`: each extension is its type, its data and the size of the next,
// in fields of `sizeWidth` bytes, and a size of 0 ends the chain. Nothing
// when a size is too small to hold its own fields or the chain runs past
// `available` bytes.
std::optional<std::size_t> ExtensionChainEnd(const std::uint8_t* header, std::size_t available, std::size_t sizeAt,
                                             std::size_t sizeWidth);

// The size a level-2 header really has. OS-9 LHa declares two bytes fewer
// than its extensions take; where the chain ends exactly two bytes past the
// declared size, the chain is right.
std::size_t LevelTwoHeaderSize(const std::uint8_t* header, std::size_t available);

// The bytes before the member's data, or before its extensions at level 1
// (which counts them in the packed size), when the header at `header` is
// consistent: a method id, a level of 0 to 3, the name inside the header
// (levels 0 and 1) or a chain of extensions that ends where the header
// says (levels 2 and 3), all within `available` bytes. With
// `checkSum`, levels 0 and 1 must also carry the right header checksum
// (the sum of the bytes after the first two), which the search for an
// archive inside a program needs to tell a header from code.
std::optional<std::size_t> ConsistentHeaderSize(const std::uint8_t* header, std::size_t available,
                                                bool checkSum = false);

}  // namespace lzh

}  // namespace archive
