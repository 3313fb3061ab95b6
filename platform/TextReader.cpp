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
    return TextReader(std::move(file), static_cast<std::size_t>(std::clamp<std::uint64_t>(size + 1, MinBufferSize, BufferSize)));
}

TextReader::TextReader(FileHandle file, std::size_t capacity)
    : file(std::move(file)), buffer(std::make_unique_for_overwrite<char[]>(capacity)), capacity(capacity)
{
}

bool TextReader::Fill()
{
    if (atEnd)
        return false;
    for (;;) {
        const ssize_t got = ::read(file.Get(), buffer.get(), capacity);
        if (got > 0) {
            filled = static_cast<std::size_t>(got);
            position = 0;
            const char* ctrlZ = std::find(buffer.get(), buffer.get() + filled, CtrlZ);
            if (ctrlZ != buffer.get() + filled) {
                filled = static_cast<std::size_t>(ctrlZ - buffer.get());
                atEnd = true;
                return filled > 0;
            }
            return true;
        }
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            failed = true;
            SetLastErrorFromErrno(errno);
        }
        filled = 0;
        position = 0;
        atEnd = true;
        return false;
    }
}

bool TextReader::ReadLine(std::string& line, std::size_t maxLength)
{
    line.clear();
    lastLineWasCut = false;
    bool any = false;
    for (;;) {
        if (position >= filled && !Fill())
            return any;
        const char* begin = buffer.get() + position;
        const char* end = buffer.get() + filled;
        const char* stop = std::find_if(begin, end, [](char c) { return c == '\r' || c == '\n'; });
        const std::size_t length = static_cast<std::size_t>(stop - begin);
        if (length > 0) {
            any = true;
            const std::size_t room = maxLength - std::min(maxLength, line.size());
            line.append(begin, std::min(length, room));
            if (length > room)
                lastLineWasCut = true;
        }
        position += length;
        if (stop == end)
            continue;
        const char terminator = *stop;
        ++position;
        if (terminator == '\r') {
            if (position >= filled)
                Fill();
            if (position < filled && buffer[position] == '\n')
                ++position;
        }
        return true;
    }
}

}  // namespace platform
