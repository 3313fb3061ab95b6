#pragma once

#include <string>
#include <string_view>

namespace archive {

// What an archive says about itself: the member that describes it.
struct ArchiveDescription {
    enum class Kind { NotAnArchive, Unreadable, NoDescription, Found };
    Kind What = Kind::NotAnArchive;
    std::string Member;  // Found: FILE_ID.DIZ, else DESC.SDI, as the archive names it
    bool operator==(const ArchiveDescription&) const = default;
};

// Looks into the file (a DOS path) for the member that describes it.
ArchiveDescription DescriptionMember(std::string_view archivePath);

}  // namespace archive
