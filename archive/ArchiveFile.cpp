#include "archive/ArchiveFile.h"

#include "archive/DetectArchiveType.h"
#include "platform/DosPath.h"

namespace archive {

ArchiveFile ArchiveFile::Open(std::string_view dosPath)
{
    ArchiveFile archive;
    archive.Identity.DosPath = dosPath;
    if (dosPath.empty())
        return archive;
    const std::optional<std::string> host = platform::ToHostPath(dosPath);
    if (!host)
        return archive;
    archive.Identity.HostPath = *host;
    archive.File = platform::ByteFile::OpenHost(*host, platform::ByteFile::Mode::Read);
    if (archive.File)
        archive.Identity.Format = DetectArchiveFormat(*archive.File, dosPath);
    return archive;
}

}  // namespace archive
