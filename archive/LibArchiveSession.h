#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <memory>
#include <optional>
#include <string>

#include "archive/ArchiveTypes.h"

namespace platform {
class ByteFile;
}

namespace archive {

// No real archive expands a thousandfold, though a compressed tar may
// well hold many times its size: past both `Floor` bytes of data and
// `Ratio` times the bytes read, an archive is taken for a compression
// bomb and read no further, so that a small upload cannot hold the
// program for minutes.
struct ExpansionLimit {
    std::uint64_t Floor = std::uint64_t{256} << 20;
    std::uint64_t Ratio = 200;
};

// One pass over an archive through libarchive, for the formats beyond the
// program's own readers and to decompress a member in-process. Only the
// format of the given type is enabled (and, for tar, the gzip, bzip2 and
// xz filters built into the library): never libarchive's catch-all or raw
// readers, so no other kind of file is taken for an archive, and never a
// filter that would start a program. It reads the file its owner opened,
// through its own callbacks, from the archive's start. A fault the system
// reports while reading throws ArchiveIoError.
class LibArchiveSession {
public:
    // Zip and Lzh are accepted too, for their members' data.
    LibArchiveSession(platform::ByteFile& file, const ArchiveFormat& format, ExpansionLimit limit = {});
    ~LibArchiveSession();
    LibArchiveSession(const LibArchiveSession&) = delete;
    LibArchiveSession& operator=(const LibArchiveSession&) = delete;

    // False when libarchive does not read the archive's start as the type.
    bool IsOpen() const;
    // Whether the reading stopped at the expansion limit: the step that
    // met it failed.
    bool ExpandsTooFar() const;

    enum class Step { Entry, End, Failed };
    Step NextHeader();

    // Of the entry NextHeader() reached: its path as libarchive gives it,
    // in UTF-8 where the archive declares its names' character set.
    struct Member {
        std::string Path;
        bool Utf8 = false;
        std::optional<std::uint64_t> Size;
        std::optional<std::time_t> ModificationTime;
        bool Encrypted = false;
    };
    Member CurrentMember() const;

    enum class DataRead {
        Whole,     // `data` holds the member
        TooLarge,  // it declares or holds more than `limit` bytes
        Unusable,  // encrypted, or a method libarchive does not decompress
        Damaged,   // the data ends early or does not decompress
    };
    // Reads the current member's data into `data`, never more than
    // `limit` + 1 bytes of it.
    DataRead ReadData(std::size_t limit, std::string& data);

private:
    struct State;
    std::unique_ptr<State> Session;
};

// True when the file (a gzip, bzip2 or xz stream) holds a tar whose first
// header libarchive reads.
bool HoldsTar(platform::ByteFile& file);

// True for the types whose members' data libarchive decompresses.
bool LibArchiveDecompresses(ArchiveType type);

}  // namespace archive
