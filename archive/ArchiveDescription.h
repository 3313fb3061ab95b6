#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "archive/ArchiveFile.h"

namespace archive {

// What an archive says about itself: the member that describes it.
struct ArchiveDescription {
    enum class Kind { NotAnArchive, Unreadable, NoDescription, Found };
    Kind What = Kind::NotAnArchive;
    std::string Member;       // Found: FILE_ID.DIZ, else DESC.SDI, as the archive names it
    ArchiveIdentity Archive;  // for the archiver command, without a second look at the file
    bool operator==(const ArchiveDescription&) const = default;
};

// Looks into the file (a DOS path) for the member that describes it.
ArchiveDescription DescriptionMember(std::string_view archivePath);

// A description as an import reads it in-process: the member's bytes as
// stored, or why they could not be had without the archiver.
struct DescriptionText {
    enum class Outcome {
        Read,           // Text holds the member
        NotAnArchive,   // no file, or none of a known format
        NoDescription,  // neither FILE_ID.DIZ nor DESC.SDI
        NeedsArchiver,  // a format, method or encryption the program cannot decompress
        TooLarge,       // the member holds more than MaxDescriptionSize bytes
        Damaged,        // the archive or the member's data is damaged
    };
    Outcome What = Outcome::NotAnArchive;
    std::string Member;  // the member read, or the one the archiver is to extract
    std::string Text;
    ArchiveIdentity Archive;
    bool operator==(const DescriptionText&) const = default;
};

// A description is a few hundred bytes; a member past this is not one, and
// no more than this of it (and one byte to tell) is ever read.
constexpr std::size_t MaxDescriptionSize = 64 * 1024;

// Reads FILE_ID.DIZ, else DESC.SDI, of the archive at `archivePath` (a DOS
// path) in-process: wherever libarchive decompresses the member (ZIP and
// LZH members of its methods, RAR, 7z, tar, CAB), with no file written
// and no process started. The member is found as the program's own
// reader lists it where libarchive cannot read the archive, and then
// needs the archiver, as every member of ARJ, ARC and ZOO does.
DescriptionText ReadDescription(std::string_view archivePath);
// The same for an archive opened already; it is read from its start.
DescriptionText ReadDescription(ArchiveFile& archive);

}  // namespace archive
