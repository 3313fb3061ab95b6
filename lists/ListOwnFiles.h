#pragma once

#include <string>
#include <string_view>

namespace lists {

// The files that belong to a list rather than to its area, when they lie
// in the area's file directory: a list command must never erase, move or
// rename them as if an entry of the list named a file of the area.
enum class ListOwnFile {
    None,
    List,          // the list file itself
    Backup,        // its backup (BackupName)
    RecoveryCopy,  // a recovery copy beside it (RecoveryName, in any case)
    LockFile,      // its save lock (LockFileName)
    TempFile,      // a temporary file of a save
};

// Which of its own files a file of the directory that holds the list
// `listPath` is, by the file's name (without regard to case).
ListOwnFile ListOwnFileKind(std::string_view name, std::string_view listPath);
bool IsListOwnFile(std::string_view name, std::string_view listPath);

// The same for a file of the area whose files lie in `fileDirectory` (a
// DOS path ending in a backslash): None unless the list, or the file a
// symbolic link list names, lies in that very directory on disk.
ListOwnFile OwnFileOfListIn(std::string_view name, std::string_view fileDirectory, std::string_view listPath);

// The words that follow "is" for such a file: "the list C:\FILES\FILES.BBS",
// "the backup of the list C:\FILES\FILES.BBS", ...; "" for None.
std::string OwnFileWords(ListOwnFile kind, std::string_view listPath);
// The same in a few words, where the list is known (a line of the Strange
// files): "the list itself", "the list's backup", ...
std::string OwnFileWords(ListOwnFile kind);

}  // namespace lists
