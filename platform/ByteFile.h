#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/FileHandle.h"

namespace platform {

// An unbuffered byte file with a position, for archives and record files.
// The object owns its file.
class ByteFile {
public:
    // Create creates or truncates; CreateNew creates and fails (error 80)
    // when the name is taken, so no file is ever written over.
    enum class Mode { Read, ReadWrite, Create, CreateNew };

    static std::optional<ByteFile> Open(std::string_view dosPath, Mode mode);
    // The same for a path already mapped to the host (ToHostPath), so that a
    // caller that maps a path once can open it without mapping it again.
    static std::optional<ByteFile> OpenHost(const std::string& hostPath, Mode mode);

    // Bytes read, fewer than `count` only at the end of the file or on an
    // error (then Failed() is set).
    std::size_t Read(void* buffer, std::size_t count);
    bool Write(const void* buffer, std::size_t count);
    bool Seek(std::uint64_t position);
    std::uint64_t Position() const { return Offset; }
    std::uint64_t Size() const;
    bool Failed() const { return HasFailed; }
    // Flushes what was written to the disk (fsync); false on a failure.
    bool Sync();
    // Closes the file; false if it was already closed or closing failed.
    bool Close();

private:
    ByteFile(FileHandle file, Mode mode);

    FileHandle File;
    Mode OpenMode;
    std::uint64_t Offset = 0;
    bool HasFailed = false;
};

}  // namespace platform
