#include "lists/ListOwnFiles.h"

#include "lists/ListLock.h"
#include "lists/ListWriter.h"
#include "lists/RecoveryCopy.h"
#include "platform/AsciiText.h"
#include "platform/Files.h"

namespace lists {

namespace {

std::string UpperNameOf(std::string_view path)
{
    const std::size_t cut = path.find_last_of("\\/:");
    return platform::UpperCaseAscii(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

bool ListLiesIn(std::string_view listPath, std::string_view fileDirectory)
{
    return !listPath.empty() && platform::SameDirectoryOf(listPath, std::string(fileDirectory) + "x");
}

}  // namespace

ListOwnFile ListOwnFileKind(std::string_view name, std::string_view listPath)
{
    if (platform::IsTempFileName(name))
        return ListOwnFile::TempFile;
    const std::string list = UpperNameOf(listPath);
    if (list.empty())
        return ListOwnFile::None;
    const std::string upper = platform::UpperCaseAscii(name);
    const std::string recover = platform::UpperCaseAscii(RecoveryName(list, 1));
    if (upper == list)
        return ListOwnFile::List;
    if (upper == UpperNameOf(BackupName(listPath)))
        return ListOwnFile::Backup;
    if (upper.compare(0, recover.size(), recover) == 0)
        return ListOwnFile::RecoveryCopy;
    if (upper == platform::UpperCaseAscii(LockFileName(list)))
        return ListOwnFile::LockFile;
    return ListOwnFile::None;
}

bool IsListOwnFile(std::string_view name, std::string_view listPath)
{
    return ListOwnFileKind(name, listPath) != ListOwnFile::None;
}

ListOwnFile OwnFileOfListIn(std::string_view name, std::string_view fileDirectory, std::string_view listPath)
{
    if (ListLiesIn(listPath, fileDirectory)) {
        if (const ListOwnFile kind = ListOwnFileKind(name, listPath); kind != ListOwnFile::None)
            return kind;
    }
    // A list that is a link has the file it names, its lock and its
    // temporary files where that file lies.
    if (const std::optional<std::string> target = platform::LinkTargetOf(listPath);
        target && ListLiesIn(*target, fileDirectory))
        return ListOwnFileKind(name, *target);
    return ListOwnFile::None;
}

std::string OwnFileWords(ListOwnFile kind, std::string_view listPath)
{
    const std::string list(listPath);
    switch (kind) {
        case ListOwnFile::None: break;
        case ListOwnFile::List: return "the list " + list;
        case ListOwnFile::Backup: return "the backup of the list " + list;
        case ListOwnFile::RecoveryCopy: return "a recovery copy of the list " + list;
        case ListOwnFile::LockFile: return "the lock file of the list " + list;
        case ListOwnFile::TempFile: return "a temporary file of a save of the list " + list;
    }
    return "";
}

std::string OwnFileWords(ListOwnFile kind)
{
    switch (kind) {
        case ListOwnFile::None: break;
        case ListOwnFile::List: return "the list itself";
        case ListOwnFile::Backup: return "the list's backup";
        case ListOwnFile::RecoveryCopy: return "a recovery copy";
        case ListOwnFile::LockFile: return "the list's lock";
        case ListOwnFile::TempFile: return "a save's temp file";
    }
    return "";
}

}  // namespace lists
