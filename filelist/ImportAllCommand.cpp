#include "filelist/ImportAllCommand.h"

#include <optional>
#include <vector>

#include "archive/ArchiveDescription.h"
#include "archive/ArchiverCommand.h"
#include "archive/ExtractDirectory.h"
#include "archiveview/ExtractFromArchive.h"
#include "filelist/FileListView.h"
#include "filelist/FileListWindow.h"
#include "filelist/ListContext.h"
#include "lists/DescriptionText.h"
#include "lists/ListFormat.h"
#include "platform/CommandInterpreter.h"
#include "platform/DosPath.h"
#include "platform/Files.h"
#include "ui/MessageBox.h"
#include "ui/MessageText.h"
#include "ui/Program.h"
#include "ui/ProgressLine.h"

namespace filelist {

namespace {

std::string Counted(int count, const std::string& one, const std::string& many)
{
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// Runs the archiver with its input and output away from the terminal: the
// screen stays as it is between the archives of one run, and no archiver
// can stop the run with a question. True when the member lies extracted in
// the directory; an old copy that cannot be erased first counts as a
// failure, so that it is never taken for the archive's.
bool ExtractQuietly(ui::Program& program, const ListContext& context, const archive::ArchiveIdentity& identity,
                    const std::string& directory, const std::string& member)
{
    const archive::ArchiverCommand command =
        archiveview::BuildExtractCommand(program, context.Archivers, identity, {member}, directory);
    if (command.Command.empty())
        return false;
    const std::string copy = archive::PathIn(directory, member);
    if (platform::StatusOf(copy).Kind != platform::FileKind::Missing) {
        if (!platform::EraseFile(copy) || platform::StatusOf(copy).Kind != platform::FileKind::Missing) {
            if (!command.ListFile.empty())
                platform::EraseFile(command.ListFile);
            return false;
        }
    }
    platform::RunCommandInterpreter("/c " + command.Command + " </dev/null >/dev/null 2>&1");
    if (!command.ListFile.empty())
        platform::EraseFile(command.ListFile);
    return platform::FileExistsPlain(copy);
}

enum class Outcome { Skipped, Imported, WithoutDiz, Unreadable };

Outcome ImportOne(FileListWindow& window, ui::Program& program, const std::string& directory, std::size_t line)
{
    const std::string name(lists::RowName(window.View->Store.Text(line)));
    if (!platform::IsPlainFileName(name))
        return Outcome::Skipped;
    const std::string path = window.FileDirectory + name;
    const archive::ArchiveDescription found = archive::DescriptionMember(path);
    switch (found.What) {
        case archive::ArchiveDescription::Kind::NotAnArchive: return Outcome::Skipped;
        case archive::ArchiveDescription::Kind::Unreadable: return Outcome::Unreadable;
        case archive::ArchiveDescription::Kind::NoDescription: return Outcome::WithoutDiz;
        case archive::ArchiveDescription::Kind::Found: break;
    }
    if (!platform::IsPlainFileName(found.Member) ||
        !ExtractQuietly(program, window.Context, found.Archive, directory, found.Member))
        return Outcome::Unreadable;
    // The extracted copy is the import's own and goes at once.
    const std::string copy = archive::PathIn(directory, found.Member);
    const bool imported = ReplaceFromExtracted(window, line, copy);
    platform::EraseFile(copy);
    return imported ? Outcome::Imported : Outcome::Unreadable;
}

}  // namespace

std::string ImportSummary(const ImportTally& tally)
{
    std::string text = Counted(tally.Imported, "description", "descriptions") + " imported, " +
                       Counted(tally.WithoutDiz, "archive", "archives") + " without FILE_ID.DIZ, " +
                       std::to_string(tally.Unreadable) + " could not be read";
    if (tally.Cancelled)
        text += "; stopped by Escape";
    return text + ".";
}

bool ReplaceFromExtracted(FileListWindow& window, std::size_t line, const std::string& member)
{
    const std::optional<std::vector<std::string>> lines = lists::ReadDescriptionFile(member);
    if (!lines || !lists::ReplaceDescription(window.View->Store, line, *lines))
        return false;
    window.SetModified();
    return true;
}

ImportTally ImportAllDescriptions(FileListWindow& window)
{
    ImportTally tally;
    ui::Program* program = window.GetProgram();
    if (program == nullptr)
        return tally;
    const std::vector<std::size_t> lines = lists::EntriesLackingDescription(window.View->Store);
    const std::string directory = archive::ExtractDirectory();
    if (!lines.empty() && !archive::IsExistingDirectory(directory)) {
        archiveview::ReportMissingDirectory(*program, directory);
        return tally;
    }
    {
        ui::ProgressLine progress(*program);
        // From the bottom up, so that the description lines put below one
        // entry leave the positions of the entries still to do as they are.
        for (std::size_t n = 0; n < lines.size(); ++n) {
            if (!progress.Step("Importing descriptions: " + std::to_string(n + 1) + " of " +
                               std::to_string(lines.size()) + "   Esc stops")) {
                tally.Cancelled = true;
                break;
            }
            switch (ImportOne(window, *program, directory, lines[lines.size() - 1 - n])) {
                case Outcome::Imported: ++tally.Imported; break;
                case Outcome::WithoutDiz: ++tally.WithoutDiz; break;
                case Outcome::Unreadable: ++tally.Unreadable; break;
                case Outcome::Skipped: break;
            }
        }
    }
    window.View->UpdateRanges();
    window.View->Refresh();
    ui::MessageBox(*program, "\x03" + ui::EscapePercent(ImportSummary(tally)), ui::mfInformation | ui::mfOKButton);
    return tally;
}

}  // namespace filelist
