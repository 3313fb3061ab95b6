#include "filelist/ImportAllCommand.h"

#include <cctype>
#include <optional>
#include <vector>

#include "archive/ArchiveDescription.h"
#include "archive/ArchiverCommand.h"
#include "archive/ExtractDirectory.h"
#include "archiveview/ArchiverRunner.h"
#include "archiveview/ExtractFromArchive.h"
#include "filelist/ListContext.h"
#include "filelist/ListMessages.h"
#include "filelist/ListTarget.h"
#include "lists/DescriptionText.h"
#include "lists/ListFormat.h"
#include "platform/CommandInterpreter.h"
#include "platform/DosPath.h"
#include "ui/MessageBox.h"
#include "ui/Program.h"
#include "ui/ProgressLine.h"

namespace filelist {

namespace {

// Runs the archiver with its input and output away from the terminal: the
// screen stays as it is between the archives of one run, and no archiver
// can stop the run with a question. The program keeps the terminal, so that
// a hangup reaches it; a termination signal ends the archiver, and its
// private directory goes with what it may have half written. Where the
// template needs no shell and the command interpreter is the default one,
// the archiver is started straight: no shell is started for each archive.
class QuietArchiverRunner : public archiveview::ArchiverRunner {
public:
    explicit QuietArchiverRunner(ui::Program& program) : Program(program) {}

    void RunArchiver(const archive::ArchiverCommand& command) override
    {
        platform::ProgramRun run = command.Program;
        run.WithoutInputOutput = true;
        platform::RunWithoutShellWherePossible(
            run, command.Command, [this] { return Program.EndIsPending(); }, platform::ChildTerminal::Kept);
    }

private:
    ui::Program& Program;
};

// The member lands in a directory of its own, never beside the sysop's files.
archiveview::ImportExtraction ExtractQuietly(ui::Program& program, const ListContext& context,
                                             const archive::ArchiveIdentity& archive, const std::string& directory,
                                             const std::string& member)
{
    QuietArchiverRunner quiet(program);
    return archiveview::ExtractForImport(program, context.Archivers, archive, member, directory, quiet);
}

// Holds the list views' drawing while one entry's description goes in: the
// run draws the list once, at its end, although each entry marks the list
// modified at once (a signal in the middle keeps what came in).
class DrawingHeld {
public:
    explicit DrawingHeld(ListContext& context) : Suspension(context.DrawSuspension) { ++Suspension; }
    ~DrawingHeld() { --Suspension; }
    DrawingHeld(const DrawingHeld&) = delete;
    DrawingHeld& operator=(const DrawingHeld&) = delete;

private:
    int& Suspension;
};

// Stopped: no archive can be imported now (no directory to extract into
// could be made), so the run ends.
enum class Outcome { Skipped, Imported, WithoutDiz, Unreadable, Stopped };

Outcome ImportOne(ListTarget& target, const std::string& directory, std::size_t line)
{
    ui::Program& program = target.Program();
    const std::string name(lists::RowName(target.Lines().Text(line)));
    if (!platform::IsPlainFileName(name))
        return Outcome::Skipped;
    const std::string path = target.FileDirectory() + name;
    // Read in-process wherever the member can be decompressed here: no
    // file is written and no archiver started.
    const archive::DescriptionText found = archive::ReadDescription(path);
    switch (found.What) {
        case archive::DescriptionText::Outcome::Read: {
            const DrawingHeld held(target.Context());
            return ReplaceWithLines(target, line, lists::DescriptionLinesOf(found.Text)) ? Outcome::Imported
                                                                                         : Outcome::Unreadable;
        }
        case archive::DescriptionText::Outcome::NotAnArchive: return Outcome::Skipped;
        case archive::DescriptionText::Outcome::NoDescription: return Outcome::WithoutDiz;
        case archive::DescriptionText::Outcome::TooLarge:
        case archive::DescriptionText::Outcome::Damaged: return Outcome::Unreadable;
        case archive::DescriptionText::Outcome::NeedsArchiver: break;
    }
    if (!platform::IsPlainFileName(found.Member))
        return Outcome::Unreadable;
    const archiveview::ImportExtraction extracted =
        ExtractQuietly(program, target.Context(), found.Archive, directory, found.Member);
    // A copy the stopped archiver may have half written is never imported.
    if (extracted.What == archiveview::ImportExtraction::Outcome::NoDirectory || program.EndIsPending())
        return Outcome::Stopped;
    if (!extracted.Member || !extracted.Member->Problem().empty())
        return Outcome::Unreadable;
    const DrawingHeld held(target.Context());
    return ReplaceFromExtracted(target, line, extracted.Member->Path()) ? Outcome::Imported : Outcome::Unreadable;
}

}  // namespace

std::string ImportSummary(const ImportTally& tally)
{
    std::string text =
        platform::CountOf(static_cast<std::size_t>(tally.Imported), "description", "descriptions") + " imported";
    if (!tally.WithoutDiz.Empty())
        text += "; " + platform::CountOf(tally.WithoutDiz.Count(), "archive", "archives") +
                " without FILE_ID.DIZ or DESC.SDI: " + tally.WithoutDiz.Names();
    if (!tally.Unreadable.Empty())
        text += "; " + std::to_string(tally.Unreadable.Count()) + " could not be read: " + tally.Unreadable.Names();
    if (tally.Cancelled)
        text += "; stopped by Escape";
    text.front() = static_cast<char>(std::toupper(static_cast<unsigned char>(text.front())));  // "No descriptions"
    return text + ".";
}

bool ReplaceFromExtracted(ListTarget& target, std::size_t line, const std::string& member)
{
    const std::optional<std::vector<std::string>> lines = lists::ReadDescriptionFile(member);
    return lines && ReplaceWithLines(target, line, *lines);
}

bool ReplaceWithLines(ListTarget& target, std::size_t line, std::vector<std::string> lines)
{
    return target.ChangeLines(ListChange::Lines, [&](lists::LineStore& store) {
        return lists::ReplaceDescription(store, line, std::move(lines));
    });
}

ImportTally ImportAllDescriptions(ListTarget& target)
{
    ImportTally tally;
    ui::Program& program = target.Program();
    const std::vector<std::size_t> lines = lists::EntriesLackingDescription(target.Lines());
    const std::string directory = archive::ExtractDirectory();
    if (!lines.empty() && !archive::IsExistingDirectory(directory)) {
        archiveview::ReportMissingDirectory(program, directory);
        return tally;
    }
    // Named in the order of the list, although the run goes from its end.
    std::vector<std::string> withoutDiz;
    std::vector<std::string> unreadable;
    // The whole run is one change, which one undo takes back.
    target.ChangeLines(ListChange::Lines, [&](lists::LineStore&) {
        ui::ProgressLine progress(program);
        // From the bottom up, so that the description lines put below one
        // entry leave the positions of the entries still to do as they are.
        for (std::size_t n = 0; n < lines.size(); ++n) {
            if (!progress.Step("Importing descriptions: " + std::to_string(n + 1) + " of " +
                               std::to_string(lines.size()) + "   Esc stops")) {
                tally.Cancelled = true;
                break;
            }
            const std::size_t line = lines[lines.size() - 1 - n];
            const std::string name(lists::RowName(target.Lines().Text(line)));
            const Outcome outcome = ImportOne(target, directory, line);
            switch (outcome) {
                case Outcome::Imported: ++tally.Imported; break;
                case Outcome::WithoutDiz: withoutDiz.push_back(name); break;
                case Outcome::Unreadable:
                case Outcome::Stopped: unreadable.push_back(name); break;
                case Outcome::Skipped: break;
            }
            if (outcome == Outcome::Stopped)
                break;
        }
        return tally.Imported > 0;
    });
    for (auto name = withoutDiz.rbegin(); name != withoutDiz.rend(); ++name)
        tally.WithoutDiz.Add(*name);
    for (auto name = unreadable.rbegin(); name != unreadable.rend(); ++name)
        tally.Unreadable.Add(*name);
    target.Redraw();
    ShowListInformation(program, ImportSummary(tally));
    return tally;
}

}  // namespace filelist
