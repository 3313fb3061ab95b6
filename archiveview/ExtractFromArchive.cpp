#include "archiveview/ExtractFromArchive.h"

#include <utility>
#include <vector>

#include "archive/ArchiveIoError.h"
#include "archive/ArchiverCommand.h"
#include "archive/ExtractDirectory.h"
#include "archiveview/ArchiveMessages.h"
#include "archiveview/ArchiverRunner.h"
#include "platform/DosPath.h"
#include "platform/ExtendedError.h"
#include "platform/Files.h"
#include "ui/MessageBox.h"
#include "ui/Program.h"

namespace archiveview {

namespace {

// Beside the sysop's files the directory's name begins with "." so that no
// list of the directory shows it while the archiver works.
constexpr std::string_view PrivatePrefix = ".karvo-import-";
constexpr std::string_view TemporaryPrefix = "karvo-import-";

std::optional<platform::PrivateDirectory> MakePrivateDirectory(ui::Program& program, std::string_view extractDirectory)
{
    const std::string inExtract = archive::ShownDirectory(extractDirectory);
    if (auto made = platform::PrivateDirectory::MakeIn(inExtract, PrivatePrefix))
        return made;
    const std::string whyNotThere = platform::LastErrorText();
    const std::string temporary = platform::SystemTemporaryDirectory();
    if (auto made = platform::PrivateDirectory::MakeIn(temporary, TemporaryPrefix))
        return made;
    ShowArchiveWarning(program, "No directory to extract into could be made, neither in " + inExtract + " (" +
                                    whyNotThere + ") nor in " + temporary + " (" + platform::LastErrorText() +
                                    "). Nothing was extracted.");
    return std::nullopt;
}

}  // namespace

archive::ArchiverCommand BuildExtractCommand(ui::Program& program, const archive::ArchiverList& archivers,
                                             std::string_view archivePath, const std::vector<std::string>& names,
                                             std::string_view directory)
{
    return BuildExtractCommand(program, archivers, archive::ArchiveFile::Open(archivePath).Identified(), names,
                               directory);
}

archive::ArchiverCommand BuildExtractCommand(ui::Program& program, const archive::ArchiverList& archivers,
                                             const archive::ArchiveIdentity& identity,
                                             const std::vector<std::string>& names, std::string_view directory)
{
    archive::ArchiverCommand command;
    try {
        command = archive::BuildArchiverCommand(archivers, identity, names, directory);
    } catch (const archive::ArchiveIoError& error) {
        // A half-written KARVO.ARC must not reach the archiver; the lists
        // open in the editor are worth more than ending it here.
        command = {"", error.what(), ""};
    }
    if (!command.Warning.empty())
        ShowArchiveWarning(program, command.Warning);
    return command;
}

void RunArchiverCommand(ArchiverRunner& runner, const archive::ArchiverCommand& command)
{
    runner.RunArchiver(command);
    if (!command.ListFile.empty())
        platform::EraseFile(command.ListFile);
}

ImportedMember::ImportedMember(platform::PrivateDirectory directory, std::string member)
    : Directory(std::move(directory)), Member(std::move(member))
{
}

std::string ImportedMember::Path() const
{
    const std::string path = Directory.Path() + Member;
    return platform::ToHostPath(path).value_or(path);
}

std::string ImportedMember::Problem() const
{
    const std::string path = Path();
    // The archive decides what lies there: a link would read a file of the
    // sysop's into the list.
    if (platform::LinkTargetOf(path))
        return "the archiver extracted a link, which is not followed";
    const platform::FileStatus status = platform::StatusOf(path);
    if (status.Kind == platform::FileKind::Missing)
        return "the archiver did not extract it";
    if (status.Kind != platform::FileKind::Regular)
        return "what the archiver extracted " + platform::NotPlainFileReason(status);
    return "";
}

ImportExtraction ExtractForImport(ui::Program& program, const archive::ArchiverList& archivers,
                                  std::string_view archivePath, std::string_view member,
                                  std::string_view extractDirectory, ArchiverRunner& runner)
{
    return ExtractForImport(program, archivers, archive::ArchiveFile::Open(archivePath).Identified(), member,
                            extractDirectory, runner);
}

ImportExtraction ExtractForImport(ui::Program& program, const archive::ArchiverList& archivers,
                                  const archive::ArchiveIdentity& archive, std::string_view member,
                                  std::string_view extractDirectory, ArchiverRunner& runner)
{
    using Outcome = ImportExtraction::Outcome;
    if (!archive::IsExistingDirectory(extractDirectory)) {
        ReportMissingDirectory(program, extractDirectory);
        return {Outcome::Refused, std::nullopt};
    }
    std::optional<platform::PrivateDirectory> directory = MakePrivateDirectory(program, extractDirectory);
    if (!directory)
        return {Outcome::NoDirectory, std::nullopt};
    const archive::ArchiverCommand command =
        BuildExtractCommand(program, archivers, archive, {std::string(member)}, directory->Path());
    if (command.Command.empty())
        return {command.Warning.empty() ? Outcome::Unhandled : Outcome::Refused, std::nullopt};
    RunArchiverCommand(runner, command);
    return {Outcome::Ran, ImportedMember(std::move(*directory), std::string(member))};
}

void ReportMissingDirectory(ui::Program& program, std::string_view directory)
{
    ShowArchiveWarning(program, "The directory to extract into, " + archive::ShownDirectory(directory) +
                                    ", does not exist. Set " + std::string(archive::ExtractDirectoryVariable) +
                                    " to another one.");
}

void ReportUnhandledArchive(ui::Program& program, std::string_view archivePath)
{
    ShowArchiveWarning(
        program, std::string(archivePath) + " cannot be extracted: KARVO.CTL has no group for its type of archive.");
}

}  // namespace archiveview
