#include "platform/ByteFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <limits>

#include "platform/DosPath.h"
#include "platform/ExtendedError.h"
#include "platform/HostPathResolver.h"
#include "platform/WriteAll.h"

namespace platform {

namespace {

int FlagsFor(ByteFile::Mode mode)
{
    switch (mode) {
        case ByteFile::Mode::Read: return O_RDONLY;
        case ByteFile::Mode::ReadWrite: return O_RDWR;
        case ByteFile::Mode::Create: return O_RDWR | O_CREAT | O_TRUNC;
        case ByteFile::Mode::CreateNew: return O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW;
    }
    return O_RDONLY;
}

}  // namespace

std::optional<ByteFile> ByteFile::Open(std::string_view dosPath, Mode mode)
{
    const std::optional<std::string> host = ToHostPath(dosPath);
    if (!host)
        return std::nullopt;
    return OpenHost(*host, mode);
}

std::optional<ByteFile> ByteFile::OpenHost(const std::string& hostPath, Mode mode)
{
    // Only regular files are opened; O_NONBLOCK keeps the open of a FIFO
    // from waiting for its other end.
    FileHandle file(::open(hostPath.c_str(), FlagsFor(mode) | O_NONBLOCK | O_CLOEXEC, 0666));
    if (!file.IsOpen()) {
        SetLastErrorForPath(errno, hostPath);
        return std::nullopt;
    }
    struct stat info = {};
    if (::fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        SetLastDosError(dosError::AccessDenied);
        return std::nullopt;
    }
    ::fcntl(file.Get(), F_SETFL, ::fcntl(file.Get(), F_GETFL) & ~O_NONBLOCK);
    if (mode == Mode::Create || mode == Mode::CreateNew)
        NoteChangeOf(hostPath);
    return ByteFile(std::move(file), mode);
}

ByteFile::ByteFile(FileHandle file, Mode mode) : File(std::move(file)), OpenMode(mode) {}

std::size_t ByteFile::Read(void* buffer, std::size_t count)
{
    if (!File.IsOpen()) {
        HasFailed = true;
        SetLastDosError(dosError::InvalidHandle);
        return 0;
    }
    char* next = static_cast<char*>(buffer);
    std::size_t total = 0;
    // One read may give less than asked, so it repeats until the count is met or the file ends.
    // Asked for 100 with 60 left, it gets 60, then 0, and returns 60. A short result therefore
    // means end of file or an error, which HasFailed tells apart if it was clear before.
    while (total < count) {
        const ssize_t got = ::read(File.Get(), next + total, count - total);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            HasFailed = true;
            SetLastErrorFromErrno(errno);
            break;
        }
        if (got == 0)
            break;
        total += static_cast<std::size_t>(got);
    }
    // Bytes read before an error count too, as the descriptor has moved past them.
    Offset += total;
    return total;
}

bool ByteFile::Write(const void* buffer, std::size_t count)
{
    if (!File.IsOpen()) {
        HasFailed = true;
        SetLastDosError(dosError::InvalidHandle);
        return false;
    }
    if (OpenMode == Mode::Read) {
        // DOS refuses a write through a handle opened for reading as "Access denied".
        HasFailed = true;
        SetLastDosError(dosError::AccessDenied);
        return false;
    }
    if (!WriteAll(File.Get(), buffer, count)) {
        HasFailed = true;
        // Must come before the lseek, which could overwrite errno.
        SetLastErrorFromWriteErrno(errno);
        // Where a partial write left the file pointer is unknown; ask.
        const off_t now = ::lseek(File.Get(), 0, SEEK_CUR);
        if (now >= 0)
            Offset = static_cast<std::uint64_t>(now);
        return false;
    }
    Offset += count;
    return true;
}

bool ByteFile::Seek(std::uint64_t newPosition)
{
    if (!File.IsOpen()) {
        SetLastDosError(dosError::InvalidHandle);
        return false;
    }
    // A larger value would turn negative in the cast to off_t. A position past the end of the file
    // is accepted; a later write there leaves a gap that reads as zeros.
    if (newPosition > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max())) {
        SetLastDosError(dosError::InvalidParameter);
        return false;
    }
    if (::lseek(File.Get(), static_cast<off_t>(newPosition), SEEK_SET) < 0) {
        SetLastErrorFromErrno(errno);
        return false;
    }
    Offset = newPosition;
    return true;
}

// Gives 0 both for an empty file and on failure, and sets no DOS error. The file position does not
// move.
std::uint64_t ByteFile::Size() const
{
    struct stat info = {};
    if (!File.IsOpen() || ::fstat(File.Get(), &info) != 0)
        return 0;
    return static_cast<std::uint64_t>(info.st_size);
}

// A write that succeeded may still fail on its way to disk, and that can first show here, hence
// the mapping for write errors.
bool ByteFile::Sync()
{
    if (!File.IsOpen()) {
        SetLastDosError(dosError::InvalidHandle);
        return false;
    }
    if (::fsync(File.Get()) != 0) {
        HasFailed = true;
        SetLastErrorFromWriteErrno(errno);
        return false;
    }
    return true;
}

// Closing can also bring up a late write error. A second Close returns false with InvalidHandle
// but leaves HasFailed alone.
bool ByteFile::Close()
{
    if (!File.IsOpen()) {
        SetLastDosError(dosError::InvalidHandle);
        return false;
    }
    if (!File.Close()) {
        HasFailed = true;
        SetLastErrorFromWriteErrno(errno);
        return false;
    }
    return true;
}

}  // namespace platform
