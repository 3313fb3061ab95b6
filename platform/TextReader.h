#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/FileHandle.h"

namespace platform {

// Reads a text file line by line through a buffer. A line ends at CR LF, LF
// or a lone CR; Ctrl-Z (0x1A) ends the file; every other byte, NUL included,
// passes through unchanged. The reader owns its file.
class TextReader {
public:
    static std::optional<TextReader> Open(std::string_view dosPath);

    // False at the end of the file (or on a read error, see Failed()). A line
    // longer than maxLength is cut there and the rest of it is skipped;
    // SIZE_MAX keeps whole lines.
    bool ReadLine(std::string& line, std::size_t maxLength = 255);
    // The same without a copy: `line` views the reader's own bytes and is
    // valid until the next read. A line that lies whole in the buffer (all
    // but a few of a list) is not moved at all.
    bool ReadLineView(std::string_view& line, std::size_t maxLength = 255);
    bool LastLineWasCut() const { return LineWasCut; }
    // The file's size as it was opened.
    std::uint64_t SizeWhenOpened() const { return OpenedSize; }
    bool Failed() const { return HasFailed; }

private:
    TextReader(FileHandle file, std::size_t capacity, std::uint64_t size);
    bool Fill();  // false at the end, the Ctrl-Z or an error

    FileHandle File;
    // The bytes read and not yet consumed are buffer[position, filled). The
    // storage is made once per reader, as large as the file plus one byte
    // (at most 64 KB), and never cleared: a small list is read by one read
    // and its end seen by the next.
    std::unique_ptr<char[]> Buffer;
    std::size_t Capacity = 0;
    std::uint64_t OpenedSize = 0;
    std::size_t Filled = 0;
    std::size_t Position = 0;
    bool AtEnd = false;
    bool HasFailed = false;
    bool LineWasCut = false;
    // A line ended with the CR that was the last byte read: an LF that the
    // next read begins with belongs to that line end.
    bool SkipLineFeed = false;
    std::string Pending;  // a line that runs on past the buffer
};

}  // namespace platform
