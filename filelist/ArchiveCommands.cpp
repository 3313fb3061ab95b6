#include "filelist/ArchiveCommands.h"

#include <optional>
#include <string>
#include <vector>

#include "archive/ArchiveDescription.h"
#include "archive/ExtractDirectory.h"
#include "archiveview/ArchiveViewWindow.h"
#include "archiveview/ExtractFromArchive.h"
#include "areas/AreaList.h"
#include "filelist/ImportAllCommand.h"
#include "filelist/InsertTextCommand.h"
#include "filelist/ListContext.h"
#include "filelist/ListMessages.h"
#include "filelist/ListTarget.h"
#include "filelist/ListsOwnFiles.h"
#include "lists/DescriptionText.h"
#include "lists/ListFormat.h"
#include "lists/ListScan.h"
#include "platform/DosPath.h"
#include "platform/ExtendedError.h"
#include "platform/Files.h"
#include "platform/PrivateDirectory.h"
#include "platform/TextWriter.h"
#include "ui/Commands.h"
#include "ui/MessageBox.h"
#include "ui/Program.h"

namespace filelist {

namespace {

constexpr std::string_view DizName = "FILE_ID.DIZ";

// The entry line that the current line belongs to, or none when the list is
// empty or the current line is a comment.
std::optional<std::size_t> CurrentEntryLine(const ListTarget& target)
{
    const lists::LineStore& store = target.Lines();
    if (store.Count() == 0)
        return std::nullopt;
    const std::size_t line = store.OwningLine(static_cast<std::size_t>(target.CurrentLine()));
    if (store.Kind(line) != lists::LineKind::FileEntry)
        return std::nullopt;
    return line;
}

struct EntryArchive {
    std::string Path;      // the entry's file in the area's file directory
    bool Confined = true;  // false when the name would reach outside it
};

EntryArchive ArchiveOf(const ListTarget& target, std::size_t line)
{
    const std::string_view name = lists::RowName(target.Lines().Text(line));
    return {target.FileDirectory() + std::string(name), platform::IsPlainFileName(name)};
}

}  // namespace

void ViewArchive(ListTarget& target)
{
    ui::Program& program = target.Program();
    const std::optional<std::size_t> line = CurrentEntryLine(target);
    if (!line)
        return;
    const EntryArchive archive = ArchiveOf(target, *line);
    if (!archive.Confined) {
        archiveview::ReportUnknownArchive(program, archive.Path);
        return;
    }
    const ListContext& context = target.Context();
    const std::vector<std::string> lists = ListsOfTheRun(context);
    archiveview::ShowArchive(program, context.Archiver, context.Archivers, archive.Path,
                             [&lists](const std::string& hostPath) { return IsOwnFileOfAList(lists, hostPath); });
}

namespace {

// The description read in-process, put in place as one extracted by the
// archiver would be: through a file of its own in a private directory
// when it goes below a description the entry has already.
void ImportText(ListTarget& target, std::size_t line, const std::string& text)
{
    std::vector<std::string> lines = lists::DescriptionLinesOf(text);
    if (lists::LacksDescription(target.Lines(), line) && ReplaceWithLines(target, line, lines))
        return;
    std::optional<platform::PrivateDirectory> directory =
        platform::PrivateDirectory::MakeIn(platform::SystemTemporaryDirectory(), ".karvo-import-");
    if (!directory) {
        ShowListWarning(target.Program(), "No directory for the description could be made: " +
                                              std::string(platform::LastErrorText()) + ".");
        return;
    }
    const std::string copy = directory->Path() + std::string(DizName);
    std::optional<platform::TextWriter> writer = platform::TextWriter::CreateNew(copy);
    bool written = writer.has_value();
    for (std::size_t i = 0; written && i < lines.size(); ++i)
        written = writer->WriteLine(lines[i]);
    if (!written || !writer->Commit()) {
        ShowListWarning(target.Program(), "The description could not be kept for inserting: " +
                                              std::string(platform::LastErrorText()) + ".");
        return;
    }
    InsertTextFromFile(target, copy);
}

}  // namespace

void ImportDiz(ListTarget& target)
{
    ui::Program& program = target.Program();
    const std::optional<std::size_t> line = CurrentEntryLine(target);
    if (!line)
        return;
    const EntryArchive archive = ArchiveOf(target, *line);
    if (!archive.Confined) {
        archiveview::ReportUnknownArchive(program, archive.Path);
        return;
    }
    // Read in-process where the member can be decompressed here; the
    // archiver of KARVO.CTL only where it cannot.
    const archive::DescriptionText found = archive::ReadDescription(archive.Path);
    const std::string name(lists::RowName(target.Lines().Text(*line)));
    switch (found.What) {
        case archive::DescriptionText::Outcome::Read: ImportText(target, *line, found.Text); return;
        case archive::DescriptionText::Outcome::NotAnArchive:
            archiveview::ReportUnknownArchive(program, archive.Path);
            return;
        case archive::DescriptionText::Outcome::NoDescription:
            ShowListWarning(program, name + " holds no FILE_ID.DIZ or DESC.SDI.");
            return;
        case archive::DescriptionText::Outcome::TooLarge:
            ShowListWarning(program, "The " + found.Member + " of " + name + " is larger than " +
                                         std::to_string(archive::MaxDescriptionSize / 1024) +
                                         " KB: it is no description, and nothing was imported.");
            return;
        case archive::DescriptionText::Outcome::Damaged:
            ShowListWarning(program, name + " is damaged: its description cannot be read.");
            return;
        case archive::DescriptionText::Outcome::NeedsArchiver: break;
    }
    const std::string member = found.Member.empty() ? std::string(DizName) : found.Member;
    if (!platform::IsPlainFileName(member)) {
        ShowListWarning(program, "The description of " + name + " has no plain name and is not extracted.");
        return;
    }
    const ListContext& context = target.Context();
    const archiveview::ImportExtraction extracted = archiveview::ExtractForImport(
        program, context.Archivers, found.Archive, member, archive::ExtractDirectory(), context.Archiver);
    if (extracted.What == archiveview::ImportExtraction::Outcome::Unhandled)
        archiveview::ReportUnhandledArchive(program, archive.Path);
    if (!extracted.Member)
        return;
    if (const std::string problem = extracted.Member->Problem(); !problem.empty()) {
        ShowListWarning(program, member + " of " + archive.Path + " was not imported: " + problem + ".");
        return;
    }
    // An entry that only says it has no description gets the archive's in
    // its place; any other keeps its own and gets the lines below it. The
    // extracted copy goes with its private directory.
    const std::string diz = extracted.Member->Path();
    if (!lists::LacksDescription(target.Lines(), *line) || !ReplaceFromExtracted(target, *line, diz))
        InsertTextFromFile(target, diz);
}

}  // namespace filelist
