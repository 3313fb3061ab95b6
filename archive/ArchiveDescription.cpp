#include "archive/ArchiveDescription.h"

#include <memory>
#include <optional>

#include "archive/ArchiveDirectory.h"
#include "archive/ArchiveIoError.h"
#include "archive/LibArchiveSession.h"
#include "platform/DosPath.h"

namespace archive {

namespace {

constexpr std::string_view DizName = "FILE_ID.DIZ";
constexpr std::string_view SdiName = "DESC.SDI";

// FILE_ID.DIZ wins over DESC.SDI, whatever their order and case.
enum class Rank { None, Sdi, Diz };

Rank RankOf(std::string_view name)
{
    while (name.substr(0, 2) == "./")
        name.remove_prefix(2);
    const std::string upper = platform::UpperCaseAscii(name);
    return upper == DizName ? Rank::Diz : upper == SdiName ? Rank::Sdi : Rank::None;
}

// The member as the program's own reader lists it.
ArchiveDescription FindMember(ArchiveFile& archive)
{
    using Kind = ArchiveDescription::Kind;
    const ArchiveIdentity& identity = archive.Identified();
    std::unique_ptr<ArchiveReader> reader = MakeArchiveReader(identity.Type());
    if (!reader || !archive.IsOpen())
        return {Kind::Unreadable, {}, identity};
    reader->Attach(archive.Bytes(), identity.Format.Start);
    ArchiveDescription found{Kind::NoDescription, {}, identity};
    try {
        ArchiveEntry entry;
        for (reader->First(entry); !entry.Name.empty(); entry = ArchiveEntry{}, reader->Next(entry)) {
            const Rank rank = RankOf(entry.Name);
            if (rank == Rank::Diz)
                return {Kind::Found, entry.Name, identity};
            if (rank == Rank::Sdi && found.What != Kind::Found)
                found = {Kind::Found, entry.Name, identity};
        }
    } catch (const ArchiveIoError&) {
        return {Kind::Unreadable, {}, identity};
    }
    return found;
}

DescriptionText FromMember(const ArchiveDescription& found)
{
    using Outcome = DescriptionText::Outcome;
    switch (found.What) {
        case ArchiveDescription::Kind::NotAnArchive: return {Outcome::NotAnArchive, {}, {}, found.Archive};
        case ArchiveDescription::Kind::Unreadable: return {Outcome::Damaged, {}, {}, found.Archive};
        case ArchiveDescription::Kind::NoDescription: return {Outcome::NoDescription, {}, {}, found.Archive};
        case ArchiveDescription::Kind::Found: break;
    }
    return {Outcome::NeedsArchiver, found.Member, {}, found.Archive};
}

DescriptionText Decompressed(LibArchiveSession::DataRead read, const std::string& member, std::string text,
                             const ArchiveIdentity& archive)
{
    using Outcome = DescriptionText::Outcome;
    switch (read) {
        case LibArchiveSession::DataRead::Whole: return {Outcome::Read, member, std::move(text), archive};
        case LibArchiveSession::DataRead::TooLarge: return {Outcome::TooLarge, member, {}, archive};
        case LibArchiveSession::DataRead::Unusable: return {Outcome::NeedsArchiver, member, {}, archive};
        case LibArchiveSession::DataRead::Damaged: break;
    }
    return {Outcome::Damaged, member, {}, archive};
}

// Through libarchive: nothing when it cannot read the archive's directory,
// so that the program's own reader decides.
std::optional<DescriptionText> ReadThroughLibrary(ArchiveFile& archive)
{
    using Outcome = DescriptionText::Outcome;
    const ArchiveIdentity& identity = archive.Identified();
    // A self-extracting ZIP is read from its end record, like any other.
    LibArchiveSession session(archive.Bytes(), identity.Format);
    if (!session.IsOpen())
        return std::nullopt;
    std::optional<DescriptionText> sdi;
    for (;;) {
        const LibArchiveSession::Step step = session.NextHeader();
        if (step == LibArchiveSession::Step::End)
            break;
        if (step == LibArchiveSession::Step::Failed) {
            if (sdi)
                break;
            return std::nullopt;
        }
        const LibArchiveSession::Member member = session.CurrentMember();
        const Rank rank = RankOf(member.Path);
        if (rank == Rank::None || (rank == Rank::Sdi && sdi))
            continue;
        std::string text;
        const LibArchiveSession::DataRead read = session.ReadData(MaxDescriptionSize, text);
        DescriptionText result = Decompressed(read, member.Path, std::move(text), identity);
        if (rank == Rank::Diz)
            return result;
        sdi = std::move(result);
    }
    return sdi ? *sdi : DescriptionText{Outcome::NoDescription, {}, {}, identity};
}

}  // namespace

ArchiveDescription DescriptionMember(std::string_view archivePath)
{
    ArchiveFile archive = ArchiveFile::Open(archivePath);
    if (!archive.IsArchive())
        return {ArchiveDescription::Kind::NotAnArchive, {}, archive.Identified()};
    return FindMember(archive);
}

DescriptionText ReadDescription(std::string_view archivePath)
{
    ArchiveFile archive = ArchiveFile::Open(archivePath);
    return ReadDescription(archive);
}

DescriptionText ReadDescription(ArchiveFile& archive)
{
    if (!archive.IsArchive())
        return {DescriptionText::Outcome::NotAnArchive, {}, {}, archive.Identified()};
    if (LibArchiveDecompresses(archive.Type())) {
        try {
            if (std::optional<DescriptionText> read = ReadThroughLibrary(archive))
                return *read;
        } catch (const ArchiveIoError&) {
            return {DescriptionText::Outcome::Damaged, {}, {}, archive.Identified()};
        }
        // Of the library's formats only ZIP and LZH have readers of their own.
        if (archive.Type() != ArchiveType::Zip && archive.Type() != ArchiveType::Lzh)
            return {DescriptionText::Outcome::Damaged, {}, {}, archive.Identified()};
    }
    return FromMember(FindMember(archive));
}

}  // namespace archive
