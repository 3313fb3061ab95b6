#include "archive/ArchiveDirectory.h"

#include "archive/ArcReader.h"
#include "archive/ArjReader.h"
#include "archive/DetectArchiveType.h"
#include "archive/LzhReader.h"
#include "archive/ZipReader.h"
#include "archive/ZooReader.h"
#include "platform/FileSearch.h"

namespace archive {

std::unique_ptr<ArchiveReader> MakeArchiveReader(ArchiveType type)
{
    switch (type) {
        case ArchiveType::Arj: return std::make_unique<ArjReader>();
        case ArchiveType::Zip: return std::make_unique<ZipReader>();
        case ArchiveType::Zoo: return std::make_unique<ZooReader>();
        case ArchiveType::Lzh: return std::make_unique<LzhReader>();
        case ArchiveType::Arc: return std::make_unique<ArcReader>();
        case ArchiveType::None: return nullptr;
    }
    return nullptr;
}

bool ArchiveDirectory::Open(std::string_view dosPath)
{
    Reader.reset();
    DirectoryName = dosPath;
    platform::FileSearch search;
    if (!search.First(DirectoryName, platform::attr::AnyFile))
        return false;
    std::unique_ptr<ArchiveReader> candidate = MakeArchiveReader(DetectArchiveType(DirectoryName));
    if (!candidate || !candidate->Open(DirectoryName))
        return false;
    Reader = std::move(candidate);
    return true;
}

void ArchiveDirectory::First(ArchiveEntry& entry)
{
    entry = ArchiveEntry{};
    if (Reader)
        Reader->First(entry);
}

void ArchiveDirectory::Next(ArchiveEntry& entry)
{
    entry = ArchiveEntry{};
    if (Reader)
        Reader->Next(entry);
}

}  // namespace archive
