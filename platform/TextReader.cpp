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
    return TextReader(std::move(file),
                      static_cast<std::size_t>(std::clamp<std::uint64_t>(size + 1, MinBufferSize, BufferSize)));
}

TextReader::TextReader(FileHandle file, std::size_t capacity)
    : File(std::move(file)), Buffer(std::make_unique_for_overwrite<char[]>(capacity)), Capacity(capacity)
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
            const char* ctrlZ = std::find(Buffer.get(), Buffer.get() + Filled, CtrlZ);
            if (ctrlZ != Buffer.get() + Filled) {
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
    line.clear();
    LineWasCut = false;
    bool any = false;
    for (;;) {
        if (Position >= Filled && !Fill())
            return any;
        const char* begin = Buffer.get() + Position;
        const char* end = Buffer.get() + Filled;
        const char* stop = std::find_if(begin, end, [](char c) { return c == '\r' || c == '\n'; });
        const std::size_t length = static_cast<std::size_t>(stop - begin);
        if (length > 0) {
            any = true;
            const std::size_t room = maxLength - std::min(maxLength, line.size());
            line.append(begin, std::min(length, room));
            if (length > room)
                LineWasCut = true;
        }
        Position += length;
        if (stop == end)
            continue;
        const char terminator = *stop;
        ++Position;
        if (terminator == '\r') {
            if (Position >= Filled)
                Fill();
            if (Position < Filled && Buffer[Position] == '\n')
                ++Position;
        }
        return true;
    }
}

}  // namespace platform
