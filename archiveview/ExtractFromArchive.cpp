#include "archiveview/ExtractFromArchive.h"

#include <vector>

#include "commands/Commands.h"
#include "archive/ArchiveIoError.h"
#include "archive/ArchiverCommand.h"
#include "platform/DosPath.h"
#include "platform/ExtendedError.h"
#include "platform/Files.h"
#include "ui/Commands.h"
#include "ui/MessageBox.h"
#include "ui/MessageText.h"
#include "ui/Program.h"

namespace archive {

namespace {

void Warn(ui::Program& program, const std::string& text)
{
    ui::MessageBox(program, text, ui::mfWarning | ui::mfOKButton);
}

// A name that would reach outside the current directory is never erased;
// it is taken for a file that is not there.
void EraseOldCopy(ui::Program& program, std::string_view name)
{
    if (!platform::IsPlainFileName(name) || platform::EraseFile(name))
        return;
    if (platform::LastExtendedError().Code != platform::dosError::FileNotFound)
        Warn(program, "Unable to erase " + ui::EscapePercent(name));
}

}  // namespace

std::string BuildExtractCommand(ui::Program& program, const ArchiverList& archivers, std::string_view archivePath,
                                const std::vector<std::string>& names)
{
    ArchiverCommand command;
    try {
        command = BuildArchiverCommand(archivers, archivePath, names);
    } catch (const ArchiveIoError& error) {
        // A half-written KARVO.ARC must not reach the archiver; the lists
        // open in the editor are worth more than ending it here.
        command = {"", error.what()};
    }
    if (!command.Warning.empty())
        Warn(program, "\x03" + ui::EscapePercent(command.Warning));
    return command.Command;
}

void RunArchiver(ui::Program& program, const std::string& command)
{
    std::string tail = "/c " + command;
    ui::Message(&program, ui::EventKind::Command, app::cmRunCommand, &tail);
}

std::uint16_t ExtractFromArchive(ui::Program& program, const ArchiverList& archivers, std::string_view archivePath,
                                 std::string_view names)
{
    const std::vector<std::string> members = SplitBlankSeparated(names);
    const std::string command = BuildExtractCommand(program, archivers, archivePath, members);
    if (command.empty()) {
        ReportUnhandledArchive(program, archivePath);
        return ui::cmCancel;
    }
    for (const std::string& name : members)
        EraseOldCopy(program, name);
    RunArchiver(program, command);
    return ui::cmOK;
}

void ReportUnhandledArchive(ui::Program& program, std::string_view archivePath)
{
    Warn(program, "\x03I don't know how to handle " + ui::EscapePercent(archivePath) +
                      ". Please insert this archivetype in your ctl-file");
}

}  // namespace archive
