#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "archive/ArchiveTypes.h"
#include "platform/ByteFile.h"

namespace archive {

// What one use of an archive knows about it once it is open: the path as
// the sysop configured it, the host path that a child program is given,
// and its format. It outlives the open file, so that the archiver command
// is built from it after the archive is closed.
struct ArchiveIdentity {
    std::string DosPath;
    std::string HostPath;  // empty when the path could not be mapped
    ArchiveFormat Format;
    bool operator==(const ArchiveIdentity&) const = default;

    ArchiveType Type() const { return Format.Type; }
};

// One archive for one use (a listing, an import, an extraction): its DOS
// path is mapped to the host once, the file opened read-only once and its
// format detected on its first bytes once; the readers then read the open
// file. It owns the file until Close() or its end.
class ArchiveFile {
public:
    static ArchiveFile Open(std::string_view dosPath);

    ArchiveFile(ArchiveFile&&) = default;
    ArchiveFile& operator=(ArchiveFile&&) = default;

    bool IsOpen() const { return File.has_value(); }
    // Open, and of a format the program can list.
    bool IsArchive() const { return IsOpen() && Identity.Type() != ArchiveType::None; }
    const ArchiveIdentity& Identified() const { return Identity; }
    ArchiveType Type() const { return Identity.Type(); }
    // Only while open.
    platform::ByteFile& Bytes() { return *File; }
    void Close() { File.reset(); }

private:
    ArchiveFile() = default;

    ArchiveIdentity Identity;
    std::optional<platform::ByteFile> File;
};

}  // namespace archive
