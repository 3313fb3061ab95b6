#include "archive/ArchiveDirectory.h"

#include "archive/ArcReader.h"
#include "archive/ArjReader.h"
#include "archive/LibArchiveReader.h"
#include "archive/LzhReader.h"
#include "archive/ZipReader.h"
#include "archive/ZooReader.h"

namespace archive {

std::unique_ptr<ArchiveReader> MakeArchiveReader(ArchiveType type)
{
    switch (type) {
        case ArchiveType::Arj: return std::make_unique<ArjReader>();
        case ArchiveType::Zip: return std::make_unique<ZipReader>();
        case ArchiveType::Zoo: return std::make_unique<ZooReader>();
        case ArchiveType::Lzh: return std::make_unique<LzhReader>();
        case ArchiveType::Arc: return std::make_unique<ArcReader>();
        case ArchiveType::Rar:
        case ArchiveType::SevenZip:
        case ArchiveType::Tar:
        case ArchiveType::Cab: return std::make_unique<LibArchiveReader>(type);
        case ArchiveType::None: return nullptr;
    }
    return nullptr;
}

bool ArchiveDirectory::Open(std::string_view dosPath)
{
    return Open(ArchiveFile::Open(dosPath));
}

bool ArchiveDirectory::Open(ArchiveFile archive)
{
    Close();
    Identified = archive.Identified();
    if (!archive.IsArchive())
        return false;
    Archive.emplace(std::move(archive));
    Reader = MakeArchiveReader(Identified.Type());
    Reader->Attach(Archive->Bytes(), Identified.Format.Start);
    return true;
}

void ArchiveDirectory::Close()
{
    Reader.reset();
    Archive.reset();
}

void ArchiveDirectory::First(ArchiveEntry& entry)
{
    entry = ArchiveEntry{};
    if (Reader)
        Reader->First(entry);
}

void ArchiveDirectory::Next(ArchiveEntry& entry)
{
    // Readers leave the entry untouched at their end, so without this the previous member would
    // seem to repeat for ever.
    entry = ArchiveEntry{};
    if (Reader)
        Reader->Next(entry);
}

}  // namespace archive
