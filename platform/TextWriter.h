#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/FileHandle.h"

namespace platform {

// Writes a text file line by line, each line ending in CR LF, through a
// buffer. Nothing counts as written until Commit() has flushed, synced and
// closed the file without a failure; a writer dropped without Commit() just
// closes its file. The writer owns its file.
class TextWriter {
public:
    // Creates the file or truncates it (a case variant on disk is reused).
    static std::optional<TextWriter> Create(std::string_view dosPath);
    // Creates a file that does not exist yet; an existing one (in any case
    // variant) is never opened, the last error is then 80 "File exists".
    static std::optional<TextWriter> CreateNew(std::string_view dosPath);

    bool WriteLine(std::string_view line);
    // Flush + fsync + close; false if this or any earlier write failed.
    bool Commit();

private:
    explicit TextWriter(FileHandle file);
    bool Flush();

    FileHandle File;
    std::string Buffer;
    bool Failed = false;
};

}  // namespace platform
