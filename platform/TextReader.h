#pragma once

#include <cstddef>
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
    bool LastLineWasCut() const { return lastLineWasCut; }
    bool Failed() const { return failed; }

private:
    explicit TextReader(FileHandle file);
    bool Fill();   // false at the end, the Ctrl-Z or an error

    FileHandle file;
    std::string buffer;
    std::size_t position = 0;
    bool atEnd = false;
    bool failed = false;
    bool lastLineWasCut = false;
};

}  // namespace platform
