#include "platform/TextReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "platform/DosPath.h"
#include "platform/ExtendedError.h"
#include "platform/HostPathResolver.h"

namespace platform {

namespace {

constexpr std::size_t BufferSize = 64 * 1024;
constexpr std::size_t MinBufferSize = 512;
constexpr char CtrlZ = 0x1A;

// The first CR or LF in [begin, end), or end: eight bytes at a time, as
// the lines of a list are short and many.
const char* FindLineEnd(const char* begin, const char* end)
{
    constexpr std::uint64_t Ones = 0x0101010101010101ull, High = 0x8080808080808080ull;
    const auto hasZeroByte = [](std::uint64_t v) { return (v - Ones) & ~v & High; };
    const char* at = begin;
    for (; at + 8 <= end; at += 8) {
        std::uint64_t word;
        std::memcpy(&word, at, 8);
        if (hasZeroByte(word ^ (Ones * '\r')) | hasZeroByte(word ^ (Ones * '\n')))
            break;
    }
    for (; at < end; ++at)
        if (*at == '\r' || *at == '\n')
            return at;
    return end;
}

}  // namespace

std::optional<TextReader> TextReader::Open(std::string_view dosPath)
{
    const std::optional<std::string> host = ToHostPath(dosPath);
    if (!host)
        return std::nullopt;
    // Without O_NONBLOCK the open of a FIFO would wait for a writer.
    FileHandle file(::open(host->c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!file.IsOpen()) {
        SetLastErrorForPath(errno, *host);
        return std::nullopt;
    }
    struct stat info = {};
    if (::fstat(file.Get(), &info) != 0) {
        SetLastErrorFromErrno(errno);
        return std::nullopt;
    }
    // Text is read from regular files only: a device such as /dev/zero
    // never ends, a FIFO may never answer.
    if (!S_ISREG(info.st_mode)) {
        SetLastErrorFromErrno(S_ISDIR(info.st_mode) ? EISDIR : EACCES);
        return std::nullopt;
    }
    ::fcntl(file.Get(), F_SETFL, ::fcntl(file.Get(), F_GETFL) & ~O_NONBLOCK);
    const auto size = static_cast<std::uint64_t>(std::max<off_t>(info.st_size, 0));
    return TextReader(std::move(file),
                      static_cast<std::size_t>(std::clamp<std::uint64_t>(size + 1, MinBufferSize, BufferSize)), size);
}

TextReader::TextReader(FileHandle file, std::size_t capacity, std::uint64_t size)
    : File(std::move(file)),
      Buffer(std::make_unique_for_overwrite<char[]>(capacity)),
      Capacity(capacity),
      OpenedSize(size)
{
}

bool TextReader::Fill()
{
    if (AtEnd)
        return false;
    for (;;) {
        const ssize_t got = ::read(File.Get(), Buffer.get(), Capacity);
        if (got > 0) {
            Filled = static_cast<std::size_t>(got);
            Position = 0;
            const auto* ctrlZ = static_cast<const char*>(std::memchr(Buffer.get(), CtrlZ, Filled));
            if (ctrlZ != nullptr) {
                Filled = static_cast<std::size_t>(ctrlZ - Buffer.get());
                AtEnd = true;
                return Filled > 0;
            }
            return true;
        }
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            HasFailed = true;
            SetLastErrorFromErrno(errno);
        }
        Filled = 0;
        Position = 0;
        AtEnd = true;
        return false;
    }
}

bool TextReader::ReadLine(std::string& line, std::size_t maxLength)
{
    std::string_view view;
    const bool read = ReadLineView(view, maxLength);
    line.assign(view);
    return read;
}

bool TextReader::ReadLineView(std::string_view& line, std::size_t maxLength)
{
    line = {};
    LineWasCut = false;
    Pending.clear();
    bool any = false;
    for (;;) {
        if (Position >= Filled && !Fill())
            break;
        if (SkipLineFeed) {
            SkipLineFeed = false;
            if (Buffer[Position] == '\n' && ++Position >= Filled)
                continue;
        }
        const char* begin = Buffer.get() + Position;
        const char* end = Buffer.get() + Filled;
        const char* stop = FindLineEnd(begin, end);
        const std::size_t length = static_cast<std::size_t>(stop - begin);
        const std::size_t room = maxLength - std::min(maxLength, Pending.size());
        if (length > room)
            LineWasCut = true;
        Position += length;
        if (stop == end) {
            // The line runs on past the buffer: what is read of it is kept.
            any = any || length > 0;
            Pending.append(begin, std::min(length, room));
            continue;
        }
        ++Position;
        if (*stop == '\r') {
            if (Position < Filled) {
                if (Buffer[Position] == '\n')
                    ++Position;
            } else {
                SkipLineFeed = true;
            }
        }
        if (Pending.empty()) {
            line = std::string_view(begin, std::min(length, room));
        } else {
            Pending.append(begin, std::min(length, room));
            line = Pending;
        }
        return true;
    }
    line = Pending;
    return any;
}

}  // namespace platform
