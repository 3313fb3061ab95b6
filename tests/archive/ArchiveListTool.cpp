// Lists one archive as the archive view reads it, a member a line: the
// listed name, the size, the date-time and the name the archiver is given.
// The real-archive benchmark times it as a whole process and counts its
// reads of the archive.
#include <cstdio>

#include "archive/ArchiveDirectory.h"
#include "archive/ArchiveIoError.h"
#include "platform/DosTime.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s ARCHIVE\n", argv[0]);
        return 2;
    }
    archive::ArchiveDirectory directory;
    if (!directory.Open(argv[1])) {
        std::fprintf(stderr, "%s: not an archive that can be listed\n", argv[1]);
        return 1;
    }
    try {
        archive::ArchiveEntry entry;
        for (directory.First(entry); !entry.Name.empty(); directory.Next(entry)) {
            const platform::DosDateTime time = platform::UnpackDosTime(entry.Time);
            std::printf("%s\t%llu\t%04d-%02d-%02d %02d:%02d:%02d\t%s\n", entry.Name.c_str(),
                        static_cast<unsigned long long>(entry.Size), time.Year, time.Month, time.Day, time.Hour,
                        time.Minute, time.Second, entry.ArchiverName().c_str());
        }
    } catch (const archive::ArchiveIoError& error) {
        std::fprintf(stderr, "%s: %s\n", argv[1], error.what());
        return 1;
    }
    return 0;
}
