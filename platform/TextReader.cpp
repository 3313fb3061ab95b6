#include "platform/TextReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/DosPath.h"
#include "platform/ExtendedError.h"
#include "platform/HostPathResolver.h"

namespace platform {

namespace {

constexpr std::size_t BufferSize = 64 * 1024;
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
    return TextReader(std::move(file));
}

TextReader::TextReader(FileHandle file) : file(std::move(file)) {}

bool TextReader::Fill()
{
    if (atEnd)
        return false;
    buffer.resize(BufferSize);
    for (;;) {
        const ssize_t got = ::read(file.Get(), buffer.data(), BufferSize);
        if (got > 0) {
            buffer.resize(static_cast<std::size_t>(got));
            position = 0;
            const std::size_t ctrlZ = buffer.find(CtrlZ);
            if (ctrlZ != std::string::npos) {
                buffer.resize(ctrlZ);
                atEnd = true;
                return !buffer.empty();
            }
            return true;
        }
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            failed = true;
            SetLastErrorFromErrno(errno);
        }
        buffer.clear();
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
        if (position >= buffer.size() && !Fill())
            return any;
        const char* begin = buffer.data() + position;
        const char* end = buffer.data() + buffer.size();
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
            if (position >= buffer.size())
                Fill();
            if (position < buffer.size() && buffer[position] == '\n')
                ++position;
        }
        return true;
    }
}

}  // namespace platform
