#include "lists/ListWriter.h"

#include "lists/ListFormat.h"
#include "platform/AsciiText.h"
#include "platform/DosPath.h"
#include "platform/ExtendedError.h"
#include "platform/FileSearch.h"
#include "platform/Files.h"
#include "platform/TextWriter.h"

#include <optional>
#include <utility>

namespace lists {

namespace {

// Erases the temporary file unless the save put it in place.
class TempFileGuard {
public:
    explicit TempFileGuard(std::string path) : TempPath(std::move(path)) {}
    TempFileGuard(const TempFileGuard&) = delete;
    TempFileGuard& operator=(const TempFileGuard&) = delete;
    ~TempFileGuard()
    {
        if (!TempPath.empty())
            platform::EraseFile(TempPath);
    }
    const std::string& Path() const { return TempPath; }
    void Release() { TempPath.clear(); }

private:
    std::string TempPath;
};

// The directory part of a DOS path, with its separator or drive colon.
std::string_view DirectoryOf(std::string_view path)
{
    const std::size_t end = path.find_last_of("\\/:");
    return end == std::string_view::npos ? std::string_view{} : path.substr(0, end + 1);
}

bool WriteStore(const LineStore& store, const std::string& path)
{
    std::optional<platform::TextWriter> writer = platform::TextWriter::Create(path);
    return writer && WriteListLines(store, *writer);
}

// The list path with the file name as it stands on disk, so that a list
// named in another case keeps its name when the new version replaces it.
std::string OnDiskListPath(std::string_view listPath)
{
    const std::string_view directory = DirectoryOf(listPath);
    const std::string_view name = listPath.substr(directory.size());
    platform::FileSearch search;
    if (!search.First(listPath, platform::attr::Archive | platform::attr::ReadOnly))
        return std::string(listPath);
    const std::string& found = search.Found().Name;
    if (!platform::SameIgnoringAsciiCase(found, name))
        return std::string(listPath);  // the name held wildcards: never write to another file
    return std::string(directory) + found;
}

std::string NotSavedMessage(std::string_view listPath, std::string_view why)
{
    return "Cannot save " + std::string(listPath) + ": " + std::string(why) + ". Changes are not saved.";
}

std::string LastError()
{
    return platform::LastErrorText();
}

}  // namespace

bool WriteListLines(const LineStore& store, platform::TextWriter& writer)
{
    bool written = true;
    for (std::size_t i = 0; i < store.Count() && written; ++i)
        written = writer.WriteLine(WrittenLine(store.Text(i), store.Kind(i)));
    return writer.Commit() && written;
}

std::string BackupName(std::string_view listPath)
{
    const std::size_t mark = listPath.find_last_of(".\\/");
    if (mark != std::string_view::npos && listPath[mark] == '.')
        return std::string(listPath.substr(0, mark + 1)) + "bak";
    return std::string(listPath) + ".bak";
}

SaveResult SaveList(const LineStore& store, std::string_view listPath)
{
    SaveResult result;
    // Only a regular file is replaced: a directory must not be renamed to
    // the backup name, nor a device or FIFO taken away.
    const platform::FileStatus status = platform::StatusOf(listPath);
    if (status.Kind != platform::FileKind::Missing && status.Kind != platform::FileKind::Regular) {
        result.Messages.push_back(NotSavedMessage(listPath, "it " + platform::NotPlainFileReason(status)));
        return result;
    }
    // A list that is a symbolic link stays one: the file it names is
    // replaced, beside which the new version is written.
    const std::optional<std::string> linked = platform::LinkTargetOf(listPath);
    const std::string target = linked ? *linked : OnDiskListPath(listPath);
    platform::RemoveLeftoverTempFiles(target);
    platform::FileHandle lock;
    TempFileGuard temp(platform::MakeTempNameIn(target, &lock));
    if (temp.Path().empty() || !WriteStore(store, temp.Path())) {
        result.Messages.push_back(NotSavedMessage(listPath, LastError()));
        return result;
    }
    const bool existed = platform::StatusOf(target).Kind == platform::FileKind::Regular;
    if (existed && !platform::TakeOwnerAndMode(temp.Path(), target))
        result.Messages.push_back("The owner and group of " + std::string(listPath) + " could not be kept (" +
                                  LastError() + "): the list now belongs to the user running the editor.");
    const std::string backup = BackupName(listPath);
    // A list whose own extension is "bak" is its own backup: erasing the
    // backup would erase the list.
    const bool ownBackup = platform::SameIgnoringAsciiCase(backup, listPath);
    if (!existed || ownBackup) {
        result.Messages.push_back("Cannot rename old file, there will be no backup");
    } else {
        if (platform::FileExistsPlain(backup))
            platform::EraseFile(backup);
        // The old list becomes the backup by a second name, or by a copy
        // where the file system has no such links; it is never renamed
        // away, so the list stands under its own name whatever fails.
        if (!platform::LinkFile(target, backup) && !platform::CopyFile(target, backup))
            result.Messages.push_back("Cannot make the backup " + backup + " (" + LastError() +
                                      "), there will be no backup");
    }
    if (!platform::ReplaceFile(temp.Path(), target)) {
        result.Messages.push_back(NotSavedMessage(listPath, LastError()));
        return result;
    }
    temp.Release();
    result.Written = true;
    return result;
}

}  // namespace lists
