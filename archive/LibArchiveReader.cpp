#include "archive/LibArchiveReader.h"

#include <string_view>

#include "archive/LibArchiveSession.h"
#include "platform/DosTime.h"

namespace archive {

LibArchiveReader::LibArchiveReader(ArchiveType type) : Type(type) {}

LibArchiveReader::~LibArchiveReader() = default;

void LibArchiveReader::First(ArchiveEntry& entry)
{
    Session.reset();
    Damaged = false;
    if (File() == nullptr)
        return;
    Session = std::make_unique<LibArchiveSession>(*File(), ArchiveFormat{Type, Start(), false});
    Damaged = !Session->IsOpen();
    Next(entry);
}

void LibArchiveReader::Next(ArchiveEntry& entry)
{
    while (Session) {
        const LibArchiveSession::Step step = Session->NextHeader();
        if (step != LibArchiveSession::Step::Entry) {
            Damaged = Damaged || step == LibArchiveSession::Step::Failed;
            Session.reset();  // the end, or the rest is damaged: the listing ends
            return;
        }
        const LibArchiveSession::Member member = Session->CurrentMember();
        std::string_view listed = member.Path;
        while (listed.substr(0, 2) == "./")
            listed.remove_prefix(2);
        if (listed.empty())
            continue;  // the archive's own directory, "./"
        entry.Name = std::string(listed.substr(0, MaxEntryNameLength));
        if (member.Path != entry.Name)
            entry.StoredName = member.Path;
        entry.Size = member.Size.value_or(0);
        entry.Time = member.ModificationTime ? platform::PackedTimeOf(*member.ModificationTime) : 0;
        entry.Utf8Name = member.Utf8;
        return;
    }
}

}  // namespace archive
