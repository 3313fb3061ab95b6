#include "platform/TextWriter.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/DosPath.h"
#include "platform/ExtendedError.h"
#include "platform/HostPathResolver.h"
#include "platform/WriteAll.h"

namespace platform {

namespace {

constexpr std::size_t FlushThreshold = 64 * 1024;

}  // namespace

std::optional<TextWriter> TextWriter::CreateNew(std::string_view dosPath)
{
    const std::optional<std::string> host = ToHostPath(dosPath);
    if (!host)
        return std::nullopt;
    FileHandle file(::open(host->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (!file.IsOpen()) {
        SetLastErrorForPath(errno, *host);
        return std::nullopt;
    }
    NoteChangeOf(*host);
    return TextWriter(std::move(file));
}

std::optional<TextWriter> TextWriter::Create(std::string_view dosPath)
{
    const std::optional<std::string> host = ToHostPath(dosPath);
    if (!host)
        return std::nullopt;
    FileHandle file(::open(host->c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (!file.IsOpen()) {
        SetLastErrorForPath(errno, *host);
        return std::nullopt;
    }
    NoteChangeOf(*host);
    return TextWriter(std::move(file));
}

TextWriter::TextWriter(FileHandle file) : file(std::move(file)) {}

bool TextWriter::WriteLine(std::string_view line)
{
    if (failed || !file.IsOpen()) {
        failed = true;
        return false;
    }
    buffer.append(line);
    buffer.append("\r\n");
    if (buffer.size() >= FlushThreshold)
        return Flush();
    return true;
}

bool TextWriter::Flush()
{
    if (failed)
        return false;
    if (!WriteAll(file.Get(), buffer.data(), buffer.size())) {
        failed = true;
        SetLastErrorFromWriteErrno(errno);
    }
    buffer.clear();
    return !failed;
}

bool TextWriter::Commit()
{
    if (!file.IsOpen()) {
        SetLastDosError(dosError::InvalidHandle);
        return false;
    }
    Flush();
    if (!failed && ::fsync(file.Get()) != 0) {
        failed = true;
        SetLastErrorFromWriteErrno(errno);
    }
    if (!file.Close() && !failed) {
        failed = true;
        SetLastErrorFromWriteErrno(errno);
    }
    return !failed;
}

}  // namespace platform
