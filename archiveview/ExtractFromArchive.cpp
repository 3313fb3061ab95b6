#include "archiveview/ExtractFromArchive.h"

#include <vector>

#include "archive/ArchiveIoError.h"
#include "archive/ArchiverCommand.h"
#include "archive/ExtractDirectory.h"
#include "commands/Commands.h"
#include "platform/DosPath.h"
#include "platform/ExtendedError.h"
#include "platform/Files.h"
#include "ui/Commands.h"
#include "ui/MessageBox.h"
#include "ui/Program.h"

namespace archiveview {

namespace {

// A name that would reach outside the directory is never erased; it is
// taken for a file that is not there. A read-only copy stays, as DOS keeps
// it.
void EraseOldCopy(ui::Program& program, std::string_view directory, std::string_view name)
{
    if (!platform::IsPlainFileName(name))
        return;
    const std::string path = archive::PathIn(directory, name);
    const platform::FileStatus status = platform::StatusOf(path);
    if (status.Kind == platform::FileKind::Missing)
        return;
    if (!status.ReadOnly &&
        (platform::EraseFile(path) || platform::LastExtendedError().Code == platform::dosError::FileNotFound))
        return;
    ui::ShowWarning(program, "Unable to erase " + std::string(name), ui::MessageLayout::AsWritten);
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
        ui::ShowWarning(program, command.Warning);
    return command;
}

void RunArchiver(ui::Program& program, const archive::ArchiverCommand& command)
{
    std::string tail = "/c " + command.Command;
    ui::Message(&program, ui::EventKind::Command, commands::cmRunCommand, &tail);
    if (!command.ListFile.empty())
        platform::EraseFile(command.ListFile);
}

std::uint16_t ExtractFromArchive(ui::Program& program, const archive::ArchiverList& archivers,
                                 std::string_view archivePath, std::string_view names, std::string_view directory)
{
    if (!archive::IsExistingDirectory(directory)) {
        ReportMissingDirectory(program, directory);
        return ui::cmCancel;
    }
    const std::vector<std::string> members = archive::SplitBlankSeparated(names);
    const archive::ArchiverCommand command = BuildExtractCommand(program, archivers, archivePath, members, directory);
    if (command.Command.empty()) {
        if (command.Warning.empty())
            ReportUnhandledArchive(program, archivePath);
        return ui::cmCancel;
    }
    for (const std::string& name : members)
        EraseOldCopy(program, directory, name);
    RunArchiver(program, command);
    return ui::cmOK;
}

void ReportMissingDirectory(ui::Program& program, std::string_view directory)
{
    ui::ShowWarning(program, "The directory to extract into, " + archive::ShownDirectory(directory) +
                                 ", does not exist. Set " + std::string(archive::ExtractDirectoryVariable) +
                                 " to another one.");
}

void ReportUnhandledArchive(ui::Program& program, std::string_view archivePath)
{
    ui::ShowWarning(program, "I don't know how to handle " + std::string(archivePath) +
                                 ". Please insert this archivetype in your ctl-file");
}

}  // namespace archiveview
