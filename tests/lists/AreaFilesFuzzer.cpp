// A list loaded over a file directory that holds files of the fuzzer's
// names (plain files, directories and hidden files, names alike but for
// case, the list's own files among them), made afresh for every input in a
// scratch directory: the list as read, Mark non-existing, Find new and the
// nightly check on it, each against a model of the directory taken with
// the standard library. A file is there when a plain file of its name
// (without regard to case) is. An entry shows a date when its file is
// there; marks fall exactly on the entries whose file is not, with their
// description lines; Find new adds, in byte order, each plain file that no
// line accounts for, never a name the list format cannot hold and never
// one of the list's own files; a second Find new adds nothing; the check
// of the saved list then reports no new file, the same unlistable ones and
// the entries whose file is missing; the saved list reads back the same.
//
// Input: a byte of choices (1: the list lies in the file directory; 2:
// its name is not FILES.BBS), the list (its length in two bytes, low
// first), then the directory's entries, each a byte (1: a directory, not a
// file) and its name led by its length.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lists/LineStore.h"
#include "lists/ListCheck.h"
#include "lists/ListFormat.h"
#include "lists/ListReader.h"
#include "lists/ListScan.h"
#include "lists/ListWriter.h"
#include "platform/AsciiText.h"
#include "platform/TextWriter.h"
#include "tests/lists/ListRoundTrip.h"
#include "tests/support/FuzzSupport.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

void Check(bool condition, std::string_view what)
{
    karvo::test::FuzzCheck(condition, "area files fuzzer", what);
}

constexpr std::string_view NoDescription = "[00] No description available";
constexpr std::string_view MissingBlock = "   <MISSING>  ";

// The scratch directory, current for the run, mapped as drive C: so that
// the paths are DOS paths as FILECFG.PRO gives them.
struct Workspace {
    karvo::test::TempDir Root{"karvo-area-fuzz-", karvo::test::ScratchBase()};
    karvo::test::ScopedEnv Drive{"KARVO_DRIVE_C", Root.Path().string()};
    karvo::test::CurrentDirectoryScope InRoot{Root.Path()};
    fs::path Area = Root.Path() / "FILES" / "UTILS";
    std::string FileDirectory = "C:\\files\\utils\\";  // in another case than on disk
    std::string SavedPath = "SAVED.BBS";
    lists::LineStore Store;
    lists::LineStore Reloaded;

    Workspace() { Root.MakeDirectory("LISTS"); }
};

Workspace& Shared()
{
    static Workspace workspace;
    return workspace;
}

std::string Upper(std::string_view name)
{
    return platform::UpperCaseAscii(name);
}

// The list's own files by the forms they take: the list, its backup (the
// extension made "bak", or ".bak" added), recovery copies (".recover" and
// a number), and a save's temporary files (~KVxxxxx.TMP) wherever they lie.
// Its lock is hidden, so never a plain file.
bool IsOwnFile(std::string_view name, std::string_view listName, bool listInArea)
{
    const std::string upper = Upper(name);
    if (upper.size() == 12 && upper.starts_with("~KV") && upper.ends_with(".TMP"))
        return true;
    if (!listInArea)
        return false;
    const std::string list = Upper(listName);
    const std::size_t dot = list.rfind('.');
    const std::string backup = dot == std::string::npos ? list + ".BAK" : list.substr(0, dot) + ".BAK";
    return upper == list || upper == backup || upper.starts_with(list + ".RECOVER");
}

// What the standard library sees in the directory: its plain files (regular
// files whose names do not begin with "."), by their names folded to upper
// case, each with its names in byte order.
using Model = std::map<std::string, std::vector<std::string>>;

Model PlainFiles(const fs::path& directory)
{
    Model files;
    for (const fs::directory_entry& entry : fs::directory_iterator(directory)) {
        const std::string name = entry.path().filename().string();
        if (!name.empty() && name.front() != '.' && entry.is_regular_file())
            files[Upper(name)].push_back(name);
    }
    for (auto& [key, names] : files)
        std::sort(names.begin(), names.end());
    return files;
}

// A name that holds a separator never reaches the disk: its file is
// missing to every operation.
bool IsThere(const Model& files, std::string_view name)
{
    return !name.empty() && name.find('\\') == std::string_view::npos && files.contains(Upper(name));
}

// The entry that a line belongs to: the nearest line above (or the line)
// that is not a description line, when that is an entry.
std::optional<std::size_t> EntryOf(const lists::LineStore& store, std::size_t line)
{
    const std::size_t owner = store.OwningLine(line);
    if (store.Kind(owner) != lists::LineKind::FileEntry)
        return std::nullopt;
    return owner;
}

bool IsMissingLine(const lists::LineStore& store, std::size_t line, const Model& files)
{
    if (store.Kind(line) == lists::LineKind::Comment)
        return false;
    const std::optional<std::size_t> entry = EntryOf(store, line);
    return !entry || !IsThere(files, lists::RowName(store.Text(*entry)));
}

// What Find new adds: the plain files that no line accounts for (each line
// whose text begins with the name of a file that is there takes one file of
// that name, the first in byte order), less the list's own files, and
// those whose names can head a list line; in byte order. The others are
// unlistable.
struct NewFiles {
    std::vector<std::string> Added;
    std::vector<std::string> Unlistable;
};

NewFiles ExpectedNew(const lists::LineStore& store, const Model& files, std::string_view listName, bool listInArea)
{
    std::map<std::string, std::size_t> lines;
    for (std::size_t i = 0; i < store.Count(); ++i)
        if (const std::string_view name = lists::RowName(store.Text(i)); IsThere(files, name))
            ++lines[Upper(name)];
    std::vector<std::string> unlisted;
    for (const auto& [key, names] : files) {
        const auto taken = lines.find(key);
        const std::size_t first = taken == lines.end() ? 0 : std::min(taken->second, names.size());
        unlisted.insert(unlisted.end(), names.begin() + static_cast<std::ptrdiff_t>(first), names.end());
    }
    std::sort(unlisted.begin(), unlisted.end());
    NewFiles result;
    for (const std::string& name : unlisted) {
        if (IsOwnFile(name, listName, listInArea))
            continue;
        (lists::CanStandInListLine(name) ? result.Added : result.Unlistable).push_back(name);
    }
    return result;
}

// Lays out the directory for one input: every entry the fuzzer names that
// the host can make.
void MakeEntries(const fs::path& area, karvo::test::InputBytes& input, std::string_view listName, bool listInArea)
{
    while (!input.AtEnd()) {
        const bool directory = (input.Byte() & 1) != 0;
        const std::string name = input.Counted();
        if (name.empty() || name == "." || name == ".." ||
            name.find_first_of(std::string_view("/\0", 2)) != std::string::npos)
            continue;
        if (listInArea && name == listName)
            continue;  // the list itself is written there
        const std::string path = (area / name).string();
        if (directory) {
            ::mkdir(path.c_str(), 0755);
        } else {
            const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            if (fd >= 0)
                ::close(fd);
        }
    }
}

bool WriteList(const lists::LineStore& store, const std::string& path)
{
    std::optional<platform::TextWriter> writer = platform::TextWriter::Create(path);
    return writer && lists::WriteListLines(store, *writer);
}

void CheckLoaded(const lists::LineStore& store, const Model& files)
{
    for (std::size_t i = 0; i < store.Count(); ++i) {
        if (store.Kind(i) != lists::LineKind::FileEntry)
            continue;
        const std::string& row = store.Text(i);
        const std::string_view name = lists::RowName(row);
        const std::size_t field = lists::NameFieldWidth(name.size());
        const bool shownMissing = std::string_view(row).substr(std::min(field, row.size())).starts_with(MissingBlock);
        Check(shownMissing != IsThere(files, name), "an entry shows its file missing when it is there, or not");
    }
}

void CheckMarks(lists::LineStore& store, const Model& files)
{
    lists::MarkMissing(store, Shared().FileDirectory);
    for (std::size_t i = 0; i < store.Count(); ++i)
        Check(store.IsMarked(i) == IsMissingLine(store, i, files),
              "Mark non-existing marked a line whose file is there, or left one whose file is not");
}

void CheckFindNew(lists::LineStore& store, const NewFiles& expected, std::string_view listPath,
                  std::string_view listName, bool listInArea)
{
    const std::size_t at = store.AppendPosition();
    const std::size_t before = store.Count();
    const lists::FindNewResult found = lists::FindNewFiles(store, Shared().FileDirectory, listPath);
    Check(!found.Cancelled && found.NoRoom.Empty(), "Find new stopped or ran out of room");
    Check(found.Added == static_cast<int>(store.Count() - before), "Find new told another count than it added");
    for (int n = 0; n < found.Added; ++n) {
        const std::string& row = store.Text(at + static_cast<std::size_t>(n));
        const std::string_view name = lists::RowName(row);
        Check(lists::CanStandInListLine(name), "Find new added a name the list format cannot hold");
        Check(!IsOwnFile(name, listName, listInArea), "Find new added one of the list's own files");
        Check(
            store.Kind(at + static_cast<std::size_t>(n)) == lists::LineKind::FileEntry && row.ends_with(NoDescription),
            "Find new added a line that is no entry without a description");
    }
    std::vector<std::string> added;
    for (int n = 0; n < found.Added; ++n)
        added.emplace_back(lists::RowName(store.Text(at + static_cast<std::size_t>(n))));
    Check(added == expected.Added, "Find new did not add, in byte order, the files no line accounts for");
    Check(found.Unlistable.Count() == expected.Unlistable.size(), "Find new miscounted unlistable files");
    Check(lists::FindNewFiles(store, Shared().FileDirectory, listPath).Added == 0, "a second Find new added more");
}

void CheckNightly(const lists::LineStore& store, const Model& files, const NewFiles& expected,
                  std::string_view listPath)
{
    std::vector<std::string> missing;
    for (std::size_t i = 0; i < store.Count(); ++i)
        if (store.Kind(i) == lists::LineKind::FileEntry && !IsThere(files, lists::RowName(store.Text(i))))
            missing.emplace_back(lists::RowName(store.Text(i)));
    const lists::ListCheckResult check = lists::CheckList(listPath, Shared().FileDirectory);
    Check(check.Error.empty(), "the check failed on a readable list and directory");
    Check(check.New.empty(), "the check reports a new file after Find new");
    Check(check.Unlistable == expected.Unlistable, "the check reports other unlistable files than Find new left");
    Check(check.Missing == missing, "the check reports other missing files than the entries whose file is gone");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Workspace& work = Shared();
    karvo::test::InputBytes input(data, size);
    const std::uint8_t choices = input.Byte();
    const bool listInArea = (choices & 1) != 0;
    const std::string listName = (choices & 2) != 0 ? "Upload.lst" : "FILES.BBS";
    const std::string listPath = (listInArea ? work.FileDirectory : std::string("C:\\LISTS\\")) + listName;
    const std::size_t listLength = input.Byte() | (static_cast<std::size_t>(input.Byte()) << 8);
    const std::string listText = input.Text(listLength);

    std::error_code ignored;
    fs::remove_all(work.Area, ignored);
    fs::create_directories(work.Area);
    work.Root.Write(
        fs::relative((listInArea ? work.Area : work.Root.Path() / "LISTS") / listName, work.Root.Path()).string(),
        listText);
    MakeEntries(work.Area, input, listName, listInArea);
    const Model files = PlainFiles(work.Area);

    lists::LineStore& store = work.Store;
    if (lists::LoadList(store, listPath, work.FileDirectory).Usable()) {
        CheckLoaded(store, files);
        CheckMarks(store, files);
        const NewFiles expected = ExpectedNew(store, files, listName, listInArea);
        CheckFindNew(store, expected, listPath, listName, listInArea);
        Check(WriteList(store, listPath), "the list could not be written");
        CheckNightly(store, files, expected, listPath);
        const std::string broken = karvotest::SaveAndReload(store, work.SavedPath, work.FileDirectory, work.Reloaded,
                                                            karvotest::Representable::Always);
        Check(broken.empty(), broken);
    }
    // Lines kept past the input look like a leak to the fuzzer.
    store.Clear();
    work.Reloaded.Clear();
    return 0;
}
