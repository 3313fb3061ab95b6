/*
 * Builds the archiver's command line, runs it through a command event and cleans up its list file.
 * The archive view calls BuildExtractCommand and RunArchiver itself; ExtractFromArchive wraps both
 * for a given string of names and also erases old copies in the target directory beforehand. An
 * empty Command means there is nothing to run, and a Warning has by then been shown to the user.
 */
#include "archiveview/ExtractFromArchive.h"

#include <vector>

#include "commands/Commands.h"
#include "archive/ArchiveIoError.h"
#include "archive/ArchiverCommand.h"
#include "archive/ExtractDirectory.h"
#include "platform/DosPath.h"
#include "platform/ExtendedError.h"
#include "platform/Files.h"
#include "ui/Commands.h"
#include "ui/MessageBox.h"
#include "ui/Program.h"

namespace archive {

namespace {

// A name that would reach outside the directory is never erased; it is
// taken for a file that is not there. A read-only copy stays, as DOS keeps
// it.
void EraseOldCopy(ui::Program& program, std::string_view directory, std::string_view name)
{
    if (!platform::IsPlainFileName(name))
        return;
    const std::string path = PathIn(directory, name);
    const platform::FileStatus status = platform::StatusOf(path);
    if (status.Kind == platform::FileKind::Missing)
        return;
    // A file that vanished between the status check and the erase counts as erased. Any other
    // failure is only reported, and the extraction still goes ahead.
    if (!status.ReadOnly &&
        (platform::EraseFile(path) || platform::LastExtendedError().Code == platform::dosError::FileNotFound))
        return;
    ui::ShowWarning(program, "Unable to erase " + std::string(name), ui::MessageLayout::AsWritten);
}

}  // namespace

ArchiverCommand BuildExtractCommand(ui::Program& program, const ArchiverList& archivers, std::string_view archivePath,
                                    const std::vector<std::string>& names, std::string_view directory)
{
    ArchiverCommand command;
    try {
        // On an I/O error the whole result is replaced by one with an empty Command, so callers
        // stop there, and the error text is shown as its warning.
        command = BuildArchiverCommand(archivers, archivePath, names, directory);
    } catch (const ArchiveIoError& error) {
        // A half-written KARVO.ARC must not reach the archiver; the lists
        // open in the editor are worth more than ending it here.
        command = {"", error.what(), ""};
    }
    if (!command.Warning.empty())
        ui::ShowWarning(program, command.Warning);
    return command;
}

void RunArchiver(ui::Program& program, const ArchiverCommand& command)
{
    std::string tail = "/c " + command.Command;
    // The event carries the address of a local string, so the handler must be done with it before
    // Message returns. The list file is erased right afterwards, so the archiver must have read it
    // by then too.
    ui::Message(&program, ui::EventKind::Command, app::cmRunCommand, &tail);
    if (!command.ListFile.empty())
        platform::EraseFile(command.ListFile);
}

std::uint16_t ExtractFromArchive(ui::Program& program, const ArchiverList& archivers, std::string_view archivePath,
                                 std::string_view names, std::string_view directory)
{
    if (!IsExistingDirectory(directory)) {
        ReportMissingDirectory(program, directory);
        return ui::cmCancel;
    }
    const std::vector<std::string> members = SplitBlankSeparated(names);
    // Built before anything is erased: when no command can be made, the old copies in the
    // directory stay as they were.
    const ArchiverCommand command = BuildExtractCommand(program, archivers, archivePath, members, directory);
    if (command.Command.empty()) {
        if (command.Warning.empty())
            ReportUnhandledArchive(program, archivePath);
        return ui::cmCancel;
    }
    for (const std::string& name : members)
        EraseOldCopy(program, directory, name);
    RunArchiver(program, command);
    // Says that the command was handed over, not that the archiver succeeded, since RunArchiver
    // returns no result.
    return ui::cmOK;
}

void ReportMissingDirectory(ui::Program& program, std::string_view directory)
{
    ui::ShowWarning(program, "The directory to extract into, " + ShownDirectory(directory) +
                             ", does not exist. Set " + std::string(ExtractDirectoryVariable) + " to another one.");
}

void ReportUnhandledArchive(ui::Program& program, std::string_view archivePath)
{
    ui::ShowWarning(program, "I don't know how to handle " + std::string(archivePath) +
                             ". Please insert this archivetype in your ctl-file");
}

}  // namespace archive
