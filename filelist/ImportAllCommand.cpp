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
// can stop the run with a question. The member lands in a directory of its
// own, never beside the sysop's files. Where the template needs no shell
// and the command interpreter is the default one, the archiver is started
// straight: no shell is started for each archive.
archiveview::ImportExtraction ExtractQuietly(ui::Program& program, const ListContext& context,
                                             const std::string& archivePath, const std::string& directory,
                                             const std::string& member)
{
    // The program keeps the terminal, so that a hangup reaches it; a
    // termination signal ends the archiver, and its private directory goes
    // with what it may have half written.
    return archiveview::ExtractForImport(program, context.Archivers, archivePath, member, directory,
                                         [&program](const archive::ArchiverCommand& command) {
                                             platform::ProgramRun run = command.Program;
                                             run.WithoutInputOutput = true;
                                             platform::RunWithoutShellWherePossible(
                                                 run, command.Command, [&program] { return program.EndIsPending(); },
                                                 platform::ChildTerminal::Kept);
                                         });
}

// Stopped: no archive can be imported now (no directory to extract into
// could be made), so the run ends.
enum class Outcome { Skipped, Imported, WithoutDiz, Unreadable, Stopped };

Outcome ImportOne(FileListWindow& window, ui::Program& program, const std::string& directory, std::size_t line)
{
    const std::string name(lists::RowName(window.View->Store.Text(line)));
    if (!platform::IsPlainFileName(name))
        return Outcome::Skipped;
    const std::string path = window.FileDirectory + name;
    // Read in-process wherever the member can be decompressed here: no
    // file is written and no archiver started.
    const archive::DescriptionText found = archive::ReadDescription(path);
    switch (found.What) {
        case archive::DescriptionText::Outcome::Read:
            return ReplaceWithLines(window, line, lists::DescriptionLinesOf(found.Text)) ? Outcome::Imported
                                                                                         : Outcome::Unreadable;
        case archive::DescriptionText::Outcome::NotAnArchive: return Outcome::Skipped;
        case archive::DescriptionText::Outcome::NoDescription: return Outcome::WithoutDiz;
        case archive::DescriptionText::Outcome::TooLarge:
        case archive::DescriptionText::Outcome::Damaged: return Outcome::Unreadable;
        case archive::DescriptionText::Outcome::NeedsArchiver: break;
    }
    if (!platform::IsPlainFileName(found.Member))
        return Outcome::Unreadable;
    const archiveview::ImportExtraction extracted =
        ExtractQuietly(program, window.Context, path, directory, found.Member);
    // A copy the stopped archiver may have half written is never imported.
    if (extracted.What == archiveview::ImportExtraction::Outcome::NoDirectory || program.EndIsPending())
        return Outcome::Stopped;
    if (!extracted.Member || !extracted.Member->Problem().empty())
        return Outcome::Unreadable;
    return ReplaceFromExtracted(window, line, extracted.Member->Path()) ? Outcome::Imported : Outcome::Unreadable;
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
    return lines && ReplaceWithLines(window, line, *lines);
}

bool ReplaceWithLines(FileListWindow& window, std::size_t line, std::vector<std::string> lines)
{
    if (!lists::ReplaceDescription(window.View->Store, line, std::move(lines)))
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
            const Outcome outcome = ImportOne(window, *program, directory, lines[lines.size() - 1 - n]);
            switch (outcome) {
                case Outcome::Imported: ++tally.Imported; break;
                case Outcome::WithoutDiz: ++tally.WithoutDiz; break;
                case Outcome::Unreadable:
                case Outcome::Stopped: ++tally.Unreadable; break;
                case Outcome::Skipped: break;
            }
            if (outcome == Outcome::Stopped)
                break;
        }
    }
    window.View->UpdateRanges();
    window.View->Refresh();
    ui::MessageBox(*program, "\x03" + ui::EscapePercent(ImportSummary(tally)), ui::mfInformation | ui::mfOKButton);
    return tally;
}

}  // namespace filelist
