#include "lists/DeleteMarked.h"

#include "lists/ListFormat.h"
#include "platform/DosPath.h"

#include <unordered_set>

namespace lists {

namespace {

constexpr std::size_t FailedNameLength = 12;

void ReportFailure(const std::string& row, DeleteMarkedResult& result)
{
    result.EraseFailed = true;
    result.FailedNames.PutString(std::string_view(row).substr(0, FailedNameLength));
}

// A refused file is named whole, with the reason after its name field.
void ReportRefusal(const std::string& row, DeleteMarkedResult& result, const std::string& reason)
{
    result.EraseFailed = true;
    std::string item(RowName(row));
    if (item.size() < FailedNameLength)
        item.resize(FailedNameLength, ' ');
    result.FailedNames.PutString(item + " " + reason);
}

// The upper-cased names of the files that unmarked entries still name.
std::unordered_set<std::string> NamesStillListed(const LineStore& store)
{
    std::unordered_set<std::string> names;
    for (std::size_t i = 0; i < store.Count(); ++i) {
        if (store.Kind(i) == LineKind::FileEntry && !store.IsMarked(i) && !RowName(store.Text(i)).empty())
            names.insert(platform::UpperCaseAscii(RowName(store.Text(i))));
    }
    return names;
}

// What becomes of the file of one marked entry.
struct MarkedEntry {
    enum class FileFate { Erase, Keep, Refuse, Unnamed, StillListed };
    std::size_t Position = 0;
    std::string Row;
    std::string Name;  // upper-cased
    FileFate Fate = FileFate::Erase;
    std::string Reason;
};

// The marked entries, each with the fate of its file; the store is not
// changed.
std::vector<MarkedEntry> MarkedEntries(const LineStore& store, const ListedFiles& files)
{
    const std::unordered_set<std::string> stillListed = NamesStillListed(store);
    std::vector<MarkedEntry> entries;
    for (std::size_t position = 0; position < store.Count(); ++position) {
        if (!store.IsMarked(position) || store.Kind(position) != LineKind::FileEntry)
            continue;
        MarkedEntry entry;
        entry.Position = position;
        entry.Row = store.Text(position);
        entry.Name = platform::UpperCaseAscii(RowName(entry.Row));
        using Fate = MarkedEntry::FileFate;
        // A row without a name (a cleared line) names no file: handing it
        // on would point the eraser at the directory.
        if (entry.Name.empty())
            entry.Fate = Fate::Unnamed;
        else if (files.Keep && files.Keep(entry.Row))
            entry.Fate = Fate::Keep;
        else if (files.Refuse && !(entry.Reason = files.Refuse(entry.Row)).empty())
            entry.Fate = Fate::Refuse;
        else if (stillListed.contains(entry.Name))
            entry.Fate = Fate::StillListed;
        entries.push_back(std::move(entry));
    }
    return entries;
}

}  // namespace

DeleteMarkedResult DeleteMarkedLines(LineStore& store, bool eraseFiles, const ListedFiles& files)
{
    DeleteMarkedResult result;
    std::unordered_set<std::string> erased;
    const std::vector<MarkedEntry> entries = eraseFiles ? MarkedEntries(store, files) : std::vector<MarkedEntry>{};
    for (const MarkedEntry& entry : entries) {
        using Fate = MarkedEntry::FileFate;
        switch (entry.Fate) {
            case Fate::Keep:
                result.Kept.emplace_back(RowName(entry.Row));
                for (std::size_t i = entry.Position; i < store.EntryBlockEnd(entry.Position); ++i)
                    store.SetMark(i, false);
                break;
            case Fate::Refuse: ReportRefusal(entry.Row, result, entry.Reason); break;
            case Fate::Unnamed: ReportFailure(entry.Row, result); break;
            case Fate::StillListed: break;
            case Fate::Erase:
                if (erased.contains(entry.Name))
                    break;
                if (files.Erase && files.Erase(entry.Row))
                    erased.insert(entry.Name);
                else
                    ReportFailure(entry.Row, result);
                break;
        }
    }
    // One pass over the store, whatever the number of marked lines.
    result.Removed = static_cast<int>(store.RemoveMarkedLines());
    return result;
}

DeleteMarkedResult DeleteMarkedLines(LineStore& store, bool eraseFiles, const ListedFileEraser& erase,
                                     const ListedFileKeeper& keep)
{
    return DeleteMarkedLines(store, eraseFiles, ListedFiles{erase, keep, {}});
}

std::vector<std::string> FilesToErase(const LineStore& store, const ListedFiles& files)
{
    std::vector<std::string> rows;
    std::unordered_set<std::string> seen;
    for (const MarkedEntry& entry : MarkedEntries(store, files)) {
        if (entry.Fate == MarkedEntry::FileFate::Erase && seen.insert(entry.Name).second)
            rows.push_back(entry.Row);
    }
    return rows;
}

}  // namespace lists
