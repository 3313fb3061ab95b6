#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "archive/ControlFile.h"

namespace app {

// The description an archive holds (its FILE_ID.DIZ, else DESC.SDI), as
// the unattended --add-new takes it.
struct ImportedDescription {
    // Found: Lines hold it. NotAnArchive, NoDescription: nothing to take,
    // as is usual. Failed: the archive holds one that could not be taken
    // (a damaged archive, no archiver for it); Reason says why.
    enum class Kind { Found, NotAnArchive, NoDescription, Failed };
    Kind What = Kind::NotAnArchive;
    std::vector<std::string> Lines;
    std::string Reason;
    bool operator==(const ImportedDescription&) const = default;
};

// Reads the description of the archive at `archivePath` (a DOS path). The
// member is extracted by the archiver of KARVO.CTL into a fresh directory
// of its own that is removed afterwards with everything in it, so no file
// of the sysop's is written or removed; the archiver gets no terminal.
ImportedDescription ReadArchiveDescription(const archive::ArchiverList& archivers, std::string_view archivePath);

}  // namespace app
