#include "app/AddNew.h"

#include <map>
#include <ostream>

#include "app/TerminationSignals.h"
#include "lists/DescriptionText.h"
#include "lists/ListCheck.h"
#include "lists/ListWriter.h"
#include "lists/NewEntries.h"
#include "platform/Files.h"
#include "platform/NameTally.h"

namespace app {

namespace {

// A list that someone saves while its new entries are made is read again
// and the entries made anew (the descriptions kept); one that keeps
// changing is left for the next run.
constexpr int Attempts = 3;

struct AreaOutcome {
    std::vector<std::string> Lines;  // for standard output, once the list is saved
    std::vector<std::string> Notes;  // for standard error
    bool Failed = false;
};

class AreaAdder {
public:
    AreaAdder(const NightlyOptions& options, const DescriptionSource& describe, const areas::FileArea& area,
              std::string fields)
        : Options(options), Describe(describe), Area(area), Fields(std::move(fields))
    {
    }

    AreaOutcome Run()
    {
        for (int attempt = 0; attempt < Attempts; ++attempt) {
            AreaOutcome outcome;
            lists::AreaScan scan = lists::ScanArea(Area.ListPath, Area.FilePath);
            if (scan.Failed())
                return Failure(scan.Error);
            if (!scan.New.NoRoom.empty())
                outcome.Notes.push_back(
                    Counted(scan.New.NoRoom.size(), "file", "files") +
                    " not added, the list holds no more lines: " + platform::NamesForMessage(scan.New.NoRoom));
            outcome.Failed = !scan.New.NoRoom.empty();
            const std::vector<lists::NewEntry> entries = MakeEntries(scan.New.Files, outcome);
            if (Options.DryRun || entries.empty())
                return outcome;
            const bool wasEmpty = scan.Store.Count() == 0;
            lists::InsertNewEntries(scan.Store, entries);
            // Every list the editor reads ends with an empty line.
            if (wasEmpty)
                scan.Store.AppendLine("", lists::LineKind::Comment);
            // The check against the version read is made under the list's
            // lock, so no save of an editor can come between it and the
            // rename; a list saved meanwhile is read again.
            const lists::SaveResult saved =
                lists::SaveList(scan.Store, Area.ListPath, lists::ExpectedVersion{scan.Stamp});
            if (saved.Refused == lists::SaveRefusal::ChangedOnDisk)
                continue;
            if (saved.Refused != lists::SaveRefusal::None)
                return Failure("the list is being saved by another karvo; nothing was added, try again later");
            for (const std::string& message : saved.Messages) {
                // A list made by this run has no earlier version to keep.
                if (scan.ListExists || message.find("no backup") == std::string::npos)
                    outcome.Notes.push_back(message);
            }
            if (!saved.Written) {
                outcome.Lines.clear();
                outcome.Failed = true;
            }
            return outcome;
        }
        return Failure("the list changed on disk while its new files were added; nothing was added");
    }

private:
    AreaOutcome Failure(const std::string& why)
    {
        AreaOutcome outcome;
        outcome.Notes.push_back(why);
        outcome.Failed = true;
        return outcome;
    }

    std::vector<lists::NewEntry> MakeEntries(const std::vector<lists::DirectoryEntry>& files, AreaOutcome& outcome)
    {
        std::vector<lists::NewEntry> entries;
        for (const lists::DirectoryEntry& file : files) {
            // A termination signal: the files described so far are added,
            // the others wait for the next run.
            if (TerminationSignals::Pending() != 0)
                break;
            auto known = Descriptions.find(file.Name);
            if (known == Descriptions.end())
                known = Descriptions.emplace(file.Name, Describe(Area.FilePath + file.Name)).first;
            // One cut short by the signal waits too, for its description.
            if (TerminationSignals::Pending() != 0)
                break;
            const ImportedDescription& description = known->second;
            // A damaged upload is worth a word; a file without a
            // description of its own is the usual case.
            if (description.What == ImportedDescription::Kind::Failed ||
                (Options.Verbose && description.What == ImportedDescription::Kind::NoDescription))
                outcome.Notes.push_back(file.Name + ": " + description.Reason);
            entries.push_back({file, description.Lines});
            outcome.Lines.push_back(Fields + "\tadded\t" + ReportText(file.Name, Options.Charset) + "\t" +
                                    ReportText(FirstLine(description.Lines), Options.Charset));
        }
        return entries;
    }

    static std::string FirstLine(const std::vector<std::string>& lines)
    {
        for (const std::string& line : lines) {
            const std::size_t start = line.find_first_not_of(" \t");
            if (start != std::string::npos)
                return line.substr(start, line.find_last_not_of(" \t") - start + 1);
        }
        return std::string(lists::NoDescriptionText);
    }

    const NightlyOptions& Options;
    const DescriptionSource& Describe;
    const areas::FileArea& Area;
    std::string Fields;
    std::map<std::string, ImportedDescription> Descriptions;
};

}  // namespace

int RunAddNew(const NightlyOptions& options, const DescriptionSource& describe, std::ostream& out, std::ostream& err,
              const CheckProgress& progress)
{
    const AreaChoice choice = ChooseAreas(options.PbValue, options.Areas);
    if (!choice.Error.empty()) {
        err << "karvo: " << choice.Error << '\n';
        return CheckFailed;
    }
    if (!choice.Warning.empty())
        err << "karvo: " << choice.Warning << '\n';
    if (options.Verbose)
        out << options.SettingsSource << '\n';
    std::size_t added = 0, failed = 0;
    for (std::size_t n = 0; n < choice.Chosen.size() && TerminationSignals::Pending() == 0; ++n) {
        if (progress)
            progress(n + 1, choice.Chosen.size());
        const std::size_t index = choice.Chosen[n];
        const areas::FileArea& area = choice.List.At(index);
        AreaAdder adder(options, describe, area, AreaFields(choice.List, index, options.Charset));
        const AreaOutcome outcome = adder.Run();
        for (const std::string& line : outcome.Lines)
            out << line << '\n';
        out.flush();
        for (const std::string& note : outcome.Notes)
            err << "karvo: area " << choice.List.RecordNumber(index) << " \"" << ReportText(area.Name, options.Charset)
                << "\": " << ReportText(note, options.Charset) << '\n';
        added += outcome.Lines.size();
        failed += outcome.Failed ? 1 : 0;
    }
    if (options.Summary) {
        out << Counted(added, "file", "files") << (options.DryRun ? " would be added to " : " added to ")
            << Counted(choice.Chosen.size(), "area", "areas");
        if (failed > 0)
            out << ", " << Counted(failed, "area", "areas") << " could not be done";
        out << '\n';
    }
    out.flush();
    return failed > 0 ? CheckFailed : CheckMatches;
}

}  // namespace app
