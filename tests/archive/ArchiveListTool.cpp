// One use of an archive as the program makes it, as a process of its own,
// so that the benchmark can time it whole and the tests can count its
// system calls (reads, opens, processes started):
//   archive_list_tool ARCHIVE
//       lists it as the archive view reads it, a member a line: the listed
//       name, the size, the date-time and the name the archiver is given;
//   archive_list_tool --extract CTL-DIRECTORY ARCHIVE MEMBER
//       lists it, then prints the command that extracts MEMBER with the
//       KARVO.CTL of CTL-DIRECTORY, built from what the listing found out
//       (F4, then Extract);
//   archive_list_tool --description ARCHIVE
//       reads its FILE_ID.DIZ in-process and prints what came of it, then
//       the member's bytes.
#include <cstdio>
#include <sstream>
#include <string>
#include <string_view>

#include "archive/ArchiveDescription.h"
#include "archive/ArchiveDirectory.h"
#include "archive/ArchiveIoError.h"
#include "archive/ArchiverCommand.h"
#include "archive/ControlFile.h"
#include "platform/DosTime.h"

namespace {

int List(archive::ArchiveDirectory& directory, bool print)
{
    archive::ArchiveEntry entry;
    for (directory.First(entry); !entry.Name.empty(); directory.Next(entry)) {
        const platform::DosDateTime time = platform::UnpackDosTime(entry.Time);
        if (print)
            std::printf("%s\t%llu\t%04d-%02d-%02d %02d:%02d:%02d\t%s\n", entry.Name.c_str(),
                        static_cast<unsigned long long>(entry.Size), time.Year, time.Month, time.Day, time.Hour,
                        time.Minute, time.Second, entry.ArchiverName().c_str());
    }
    return 0;
}

const char* OutcomeName(archive::DescriptionText::Outcome outcome)
{
    using Outcome = archive::DescriptionText::Outcome;
    switch (outcome) {
        case Outcome::Read: return "read";
        case Outcome::NotAnArchive: return "not an archive";
        case Outcome::NoDescription: return "no description";
        case Outcome::NeedsArchiver: return "needs the archiver";
        case Outcome::TooLarge: return "too large";
        case Outcome::Damaged: return "damaged";
    }
    return "?";
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string_view mode = argc > 1 ? argv[1] : "";
    if (mode == "--description" && argc == 3) {
        const archive::DescriptionText read = archive::ReadDescription(argv[2]);
        std::printf("%s\t%s\n", OutcomeName(read.What), read.Member.c_str());
        std::fwrite(read.Text.data(), 1, read.Text.size(), stdout);
        return 0;
    }
    const bool extract = mode == "--extract" && argc == 5;
    if (!extract && argc != 2) {
        std::fprintf(stderr, "usage: %s [--extract CTL-DIRECTORY ARCHIVE MEMBER | --description] ARCHIVE\n", argv[0]);
        return 2;
    }
    const char* path = extract ? argv[3] : argv[1];
    archive::ArchiveDirectory directory;
    if (!directory.Open(path)) {
        std::fprintf(stderr, "%s: not an archive that can be listed\n", path);
        return 1;
    }
    try {
        List(directory, !extract);
    } catch (const archive::ArchiveIoError& error) {
        std::fprintf(stderr, "%s: %s\n", path, error.what());
        return 1;
    }
    directory.Close();
    if (extract) {
        std::ostringstream console;
        std::istringstream input;
        const archive::ArchiverList archivers = archive::ReadControlFile(argv[2], console, &input);
        std::printf("%s\n", archive::BuildArchiverCommand(archivers, directory.Identity(), {argv[4]}).Command.c_str());
    }
    return 0;
}
