#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "archive/ArchiveFile.h"
#include "archive/ArchiveReader.h"
#include "archive/ArchiveTypes.h"

namespace archive {

// The listing of one archive for its callers: Open() takes the open
// archive and picks the reader for its detected format; First() and Next()
// then yield the entries until one comes back with an empty Name. It owns
// the archive file and the reader that reads it until it is closed, opened
// again or destroyed; what was found out about the archive stays
// (Identity()), so that the archiver command is built without looking at
// the file again.
class ArchiveDirectory {
public:
    ArchiveDirectory() = default;
    ArchiveDirectory(const ArchiveDirectory&) = delete;
    ArchiveDirectory& operator=(const ArchiveDirectory&) = delete;

    // True when the file exists, is of a known format and could be opened.
    bool Open(std::string_view dosPath);
    bool Open(ArchiveFile archive);
    // Both clear the entry first, and leave it cleared when nothing is open.
    void First(ArchiveEntry& entry);
    void Next(ArchiveEntry& entry);
    // Closes the file; the identity stays.
    void Close();

    const std::string& Name() const { return Identified.DosPath; }
    bool HasReader() const { return Reader != nullptr; }
    // The listing ended at damage (ArchiveReader::EndedAtDamage).
    bool EndedAtDamage() const { return Reader != nullptr && Reader->EndedAtDamage(); }
    const ArchiveIdentity& Identity() const { return Identified; }

private:
    ArchiveIdentity Identified;
    std::unique_ptr<ArchiveReader> Reader;
    std::optional<ArchiveFile> Archive;
};

// A new, unopened reader for `type`; nullptr for ArchiveType::None.
std::unique_ptr<ArchiveReader> MakeArchiveReader(ArchiveType type);

}  // namespace archive
