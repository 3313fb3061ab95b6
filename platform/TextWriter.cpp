/*
 * Collects lines in memory and writes them out in large pieces. Create or CreateNew opens the
 * file, WriteLine appends and flushes past the threshold, and Commit finishes. Failed stays set
 * after the first failure, so later calls cannot report success for a file with a gap in it.
 */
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
    // O_EXCL makes the existence test and the creation one step, so a file made by another process
    // in between is not overwritten.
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

TextWriter::TextWriter(FileHandle file) : File(std::move(file)) {}

bool TextWriter::WriteLine(std::string_view line)
{
    if (Failed || !File.IsOpen()) {
        Failed = true;
        return false;
    }
    Buffer.append(line);
    Buffer.append("\r\n");
    if (Buffer.size() >= FlushThreshold)
        return Flush();
    // True here means the line is buffered; a write error may show up in a later call.
    return true;
}

bool TextWriter::Flush()
{
    if (Failed)
        return false;
    if (!WriteAll(File.Get(), Buffer.data(), Buffer.size())) {
        Failed = true;
        SetLastErrorFromWriteErrno(errno);
    }
    // Emptied after a failure too, as part of it may already be in the file.
    Buffer.clear();
    return !Failed;
}

bool TextWriter::Commit()
{
    if (!File.IsOpen()) {
        SetLastDosError(dosError::InvalidHandle);
        return false;
    }
    Flush();
    if (!Failed && ::fsync(File.Get()) != 0) {
        Failed = true;
        SetLastErrorFromWriteErrno(errno);
    }
    // Close comes first in the condition so that it runs after a failure as well; the error
    // recorded earlier is then kept.
    if (!File.Close() && !Failed) {
        Failed = true;
        SetLastErrorFromWriteErrno(errno);
    }
    return !Failed;
}

}  // namespace platform
