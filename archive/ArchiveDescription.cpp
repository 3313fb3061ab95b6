/*
 * Finds the member that describes an archive by walking its listing once. FILE_ID.DIZ ends the
 * search at once, while DESC.SDI is only remembered, because a FILE_ID.DIZ may still follow it.
 */
#include "archive/ArchiveDescription.h"

#include "archive/ArchiveDirectory.h"
#include "archive/ArchiveIoError.h"
#include "archive/DetectArchiveType.h"
#include "platform/DosPath.h"

namespace archive {

ArchiveDescription DescriptionMember(std::string_view archivePath)
{
    using Kind = ArchiveDescription::Kind;
    if (DetectArchiveType(archivePath) == ArchiveType::None)
        return {};
    ArchiveDirectory directory;
    if (!directory.Open(archivePath))
        return {Kind::Unreadable, {}};
    ArchiveDescription found{Kind::NoDescription, {}};
    try {
        ArchiveEntry entry;
        for (directory.First(entry); !entry.Name.empty(); directory.Next(entry)) {
            // Only the comparison uses upper case; the result keeps the archive's own spelling.
            const std::string upper = platform::UpperCaseAscii(entry.Name);
            if (upper == "FILE_ID.DIZ")
                return {Kind::Found, entry.Name};
            // The first DESC.SDI wins over later ones.
            if (upper == "DESC.SDI" && found.What != Kind::Found)
                found = {Kind::Found, entry.Name};
        }
    } catch (const ArchiveIoError&) {
        // A read fault discards a DESC.SDI already found, since the rest of the listing is
        // unknown.
        return {Kind::Unreadable, {}};
    }
    return found;
}

}  // namespace archive
