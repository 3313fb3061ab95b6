#include "app/ArchiveDescriptionImport.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>

#include "app/TerminationSignals.h"
#include "archive/ArchiveDescription.h"
#include "archive/ArchiveIoError.h"
#include "archive/ArchiverCommand.h"
#include "lists/DescriptionText.h"
#include "platform/AsciiText.h"
#include "platform/CommandInterpreter.h"
#include "platform/DosPath.h"
#include "platform/ExtendedError.h"
#include "platform/PrivateDirectory.h"

namespace app {

namespace {

// The member as the archiver wrote it, in whatever case it chose.
std::optional<std::string> ExtractedCopy(const std::string& directory, const std::string& member)
{
    const std::string wanted = platform::UpperCaseAscii(member);
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
        const std::string name = entry.path().filename().string();
        if (platform::UpperCaseAscii(name) == wanted)
            return directory + name;
    }
    return std::nullopt;
}

ImportedDescription Without(std::string reason, ImportedDescription::Kind kind = ImportedDescription::Kind::Failed)
{
    return {kind, {}, std::move(reason)};
}

// The lines of a description found; one that holds nothing but blanks is
// none.
ImportedDescription Taken(std::vector<std::string> lines, const std::string& member)
{
    const bool blank = std::all_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find_first_not_of(" \t") == std::string::npos;
    });
    if (blank)
        return Without(member + " is empty", ImportedDescription::Kind::NoDescription);
    return {ImportedDescription::Kind::Found, std::move(lines), {}};
}

}  // namespace

ImportedDescription ReadArchiveDescription(const archive::ArchiverList& archivers, std::string_view archivePath)
{
    // In-process wherever the member can be decompressed here: no file is
    // written and no archiver started.
    const archive::DescriptionText found = archive::ReadDescription(archivePath);
    switch (found.What) {
        case archive::DescriptionText::Outcome::Read: return Taken(lists::DescriptionLinesOf(found.Text), found.Member);
        case archive::DescriptionText::Outcome::NotAnArchive:
            return Without("not an archive", ImportedDescription::Kind::NotAnArchive);
        case archive::DescriptionText::Outcome::Damaged: return Without("the archive is damaged");
        case archive::DescriptionText::Outcome::TooLarge:
            return Without("its " + found.Member + " is larger than " +
                           std::to_string(archive::MaxDescriptionSize / 1024) + " KB");
        case archive::DescriptionText::Outcome::NoDescription:
            return Without("no FILE_ID.DIZ or DESC.SDI in it", ImportedDescription::Kind::NoDescription);
        case archive::DescriptionText::Outcome::NeedsArchiver: break;
    }
    if (!platform::IsPlainFileName(found.Member))
        return Without("its description member has no plain name");
    std::optional<platform::PrivateDirectory> directory =
        platform::PrivateDirectory::MakeIn(platform::SystemTemporaryDirectory(), "karvo-diz-");
    if (!directory)
        return Without("no directory to extract into: " + std::string(platform::LastErrorText()));
    archive::ArchiverCommand command;
    try {
        command = archive::BuildArchiverCommand(archivers, archivePath, {found.Member}, directory->Path());
    } catch (const archive::ArchiveIoError& error) {
        return Without(error.what());
    }
    if (command.Command.empty())
        return Without(command.Warning.empty() ? "KARVO.CTL has no archiver for its type" : command.Warning);
    // No terminal: no archiver can stop the night's run with a question. A
    // termination signal ends the archiver (its own process group), and the
    // private directory goes with what it half wrote.
    platform::ProgramRun run = command.Program;
    run.WithoutInputOutput = true;
    platform::RunWithoutShellWherePossible(
        run, command.Command, [] { return TerminationSignals::Pending() != 0; }, platform::ChildTerminal::Kept);
    const std::optional<std::string> copy = ExtractedCopy(directory->Path(), found.Member);
    if (!copy)
        return Without("the archiver did not extract " + found.Member);
    // Only a plain file is read: a member that the archiver made a
    // symbolic link would otherwise hand over whatever it points at.
    struct stat status {};
    if (::lstat(copy->c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return Without(found.Member + " in the archive is no plain file");
    std::optional<std::vector<std::string>> lines = lists::ReadDescriptionFile(*copy);
    if (!lines)
        return Without(found.Member + " could not be read, or is larger than " +
                       std::to_string(lists::MaxDescriptionBytes / 1024) + " KB");
    return Taken(std::move(*lines), found.Member);
}

}  // namespace app
