// Random bytes under every name the type detection knows: the first byte
// picks the name (.ZIP .ARJ .LZH .LHA .LZS .ARC .ZOO .EXE .COM .RAR .7Z .TAR
// .TGZ .GZ .BZ2 .XZ .CAB), the rest is the file. The archive is opened as
// F4 opens it (detection, then the reader it picks, libarchive's among
// them), listed to its end, and its description read in-process as Alt-G
// will read it. Nothing may fault; listed names keep to their twelve
// characters without a NUL; the type found is one the reader can list; a
// description read holds a member's name and at most the limit's bytes;
// and a file the detection refuses is "not an archive" to the description
// reader too. The corpus is seeded with archives the real archivers made
// (tests/fuzz/make-seeds.sh), self-extractors and the RAR and CAB fixtures.
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "archive/ArchiveDescription.h"
#include "archive/ArchiveDirectory.h"
#include "archive/ArchiveIoError.h"
#include "archive/ArchiveTypes.h"

namespace {

constexpr std::array<std::string_view, 17> Names = {".ZIP", ".ARJ", ".LZH", ".LHA", ".LZS", ".ARC",
                                                    ".ZOO", ".EXE", ".COM", ".RAR", ".7Z",  ".TAR",
                                                    ".TGZ", ".GZ",  ".BZ2", ".XZ",  ".CAB"};
// Enough to reach every reader's end on these small inputs; a compressed
// tar may hold far more headers than it has bytes.
constexpr std::size_t MaxEntries = 100000;

// In memory where the system offers it: every input becomes a file, one
// per name, made once and removed at exit.
std::string PathFor(std::size_t nameIndex)
{
    static const std::string directory = (::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp");
    return directory + "/karvo-detection-fuzz-" + std::to_string(::getpid()) + std::string(Names[nameIndex]);
}

void RemoveFiles()
{
    for (std::size_t i = 0; i < Names.size(); ++i)
        std::remove(PathFor(i).c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool removedAtExit = std::atexit(RemoveFiles) == 0;
    (void)removedAtExit;
    if (size == 0)
        return 0;
    const std::string path = PathFor(data[0] % Names.size());
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        std::abort();
    std::fwrite(data + 1, 1, size - 1, file);
    std::fclose(file);

    archive::ArchiveDirectory directory;
    const bool opened = directory.Open(path);
    if (opened != (directory.Identity().Type() != archive::ArchiveType::None) || opened != directory.HasReader())
        std::abort();
    try {
        archive::ArchiveEntry entry;
        std::size_t count = 0;
        for (directory.First(entry); !entry.Name.empty() && count < MaxEntries; directory.Next(entry), ++count) {
            if (entry.Name.size() > archive::MaxEntryNameLength || entry.Name.find('\0') != std::string::npos ||
                entry.ArchiverName().find('\0') != std::string::npos)
                std::abort();
        }
    } catch (const archive::ArchiveIoError&) {
        std::abort();  // a file in memory cannot fail to read
    }
    directory.Close();

    const archive::DescriptionText read = archive::ReadDescription(path);
    using Outcome = archive::DescriptionText::Outcome;
    if ((read.What == Outcome::NotAnArchive) != !opened || read.Text.size() > archive::MaxDescriptionSize ||
        (read.What == Outcome::Read && read.Member.empty()) || (read.What != Outcome::Read && !read.Text.empty()))
        std::abort();
    return 0;
}
