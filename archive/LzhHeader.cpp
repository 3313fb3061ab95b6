#include "archive/LzhHeader.h"

#include "archive/HeaderFields.h"

namespace archive::lzh {

namespace {

bool IsAlphanumeric(std::uint8_t c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

std::size_t SizeField(const std::uint8_t* at, std::size_t width)
{
    return width == 2 ? Le16(at) : Le32(at);
}

}  // namespace

bool IsMethodId(const std::uint8_t* method)
{
    if (method[0] != '-' || method[4] != '-' || !IsAlphanumeric(method[3]))
        return false;
    return (method[1] == 'l' && (method[2] == 'h' || method[2] == 'z')) || (method[1] == 'p' && method[2] == 'm');
}

std::optional<std::size_t> ExtensionChainEnd(const std::uint8_t* header, std::size_t available, std::size_t sizeAt,
                                             std::size_t sizeWidth)
{
    if (sizeAt + sizeWidth > available)
        return std::nullopt;
    std::size_t at = sizeAt + sizeWidth;
    std::size_t size = SizeField(header + sizeAt, sizeWidth);
    while (size != 0) {
        if (size < 1 + sizeWidth || size > available || at > available - size)
            return std::nullopt;
        at += size;
        size = SizeField(header + at - sizeWidth, sizeWidth);
    }
    return at;
}

std::size_t LevelTwoHeaderSize(const std::uint8_t* header, std::size_t available)
{
    const std::size_t declared = Le16(header);
    const std::optional<std::size_t> chainEnd = ExtensionChainEnd(header, available, 24, 2);
    return chainEnd && *chainEnd == declared + 2 ? *chainEnd : declared;
}

std::optional<std::size_t> ConsistentHeaderSize(const std::uint8_t* header, std::size_t available, bool checkSum)
{
    if (available < BaseSize + 1 || !IsMethodId(header + MethodOffset))
        return std::nullopt;
    const std::uint8_t level = header[LevelOffset];
    if (level <= 1) {
        const std::size_t size = header[0];
        const std::size_t nameLength = header[21];
        // Level 0: the name and a CRC; level 1 adds the OS id and the size
        // of the first extension.
        const std::size_t least = BaseSize + nameLength + (level == 0 ? 0 : 3);
        if (size < least || size + 2 > available)
            return std::nullopt;
        if (checkSum) {
            std::uint8_t sum = 0;
            for (std::size_t i = 2; i < size + 2; ++i)
                sum = static_cast<std::uint8_t>(sum + header[i]);
            if (sum != header[1])
                return std::nullopt;
        }
        return size + 2;
    }
    if (level == 2) {
        if (Le16(header) < 26)
            return std::nullopt;
        const std::optional<std::size_t> end = ExtensionChainEnd(header, available, 24, 2);
        const std::size_t size = LevelTwoHeaderSize(header, available);
        return end && *end == size ? std::optional<std::size_t>(size) : std::nullopt;
    }
    if (level == 3) {
        if (Le16(header) != 4 || available < 32)
            return std::nullopt;
        const std::size_t size = Le32(header + 24);
        const std::optional<std::size_t> end = ExtensionChainEnd(header, available, 28, 4);
        return end && *end == size ? end : std::nullopt;
    }
    return std::nullopt;
}

}  // namespace archive::lzh
