// Random bytes as an archive of one format: the reader must end its listing
// without fault, with names of at most twelve characters, no more entries
// than the file has bytes (every header moves the walk forward), and names
// for the archiver that hold no NUL and no more bytes than the file. The
// corpus is seeded with archives the real archivers made (fuzz-seeds.sh):
// ZIP central directories with ZIP64 fields and comments, LZH headers of
// every level with directory names, ARJ extended headers.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "archive/ArchiveDirectory.h"
#include "archive/ArchiveReader.h"
#include "archive/ArchiveTypes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // In memory where the system offers it: every input becomes a file.
    static const std::string path = (::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") +
                                    std::string("/karvo-reader-fuzz-") + std::to_string(::getpid());
    static const bool removedAtExit = std::atexit([] { std::remove(path.c_str()); }) == 0;
    (void)removedAtExit;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        std::abort();
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    std::unique_ptr<archive::ArchiveReader> reader =
        archive::MakeArchiveReader(archive::ArchiveType::KARVO_FUZZ_FORMAT);
    if (!reader->Open(path))
        std::abort();
    archive::ArchiveEntry entry;
    std::size_t count = 0;
    for (reader->First(entry); !entry.Name.empty(); reader->Next(entry)) {
        const std::string& stored = entry.ArchiverName();
        if (entry.Name.size() > archive::MaxEntryNameLength || ++count > size + 1 || stored.size() > size ||
            stored.find('\0') != std::string::npos || entry.Name.find('\0') != std::string::npos)
            std::abort();
        entry = archive::ArchiveEntry{};
    }
    return 0;
}
