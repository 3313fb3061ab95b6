#pragma once

#include "lists/LineStore.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform {
class TextWriter;
}

namespace lists {

struct SaveResult {
    std::vector<std::string> Messages;  // to show, in order, each centred with an OK button
    bool Written = false;               // the list on disk now holds the store
};

// The backup of a list: its extension replaced by "bak", or ".bak" added when
// the file name has none ("FILES.BBS" -> "FILES.bak", "FILES" -> "FILES.bak");
// "/" separates directories as a backslash does.
std::string BackupName(std::string_view listPath);

// Writes every line of the store in FILES.BBS form and commits the writer:
// true when the whole list is on disk.
bool WriteListLines(const LineStore& store, platform::TextWriter& writer);

// Writes the store to the list file in FILES.BBS form, the previous list
// becoming the backup. The new list is written to a temporary file beside it
// and put in place only once it is complete on disk, so a failed save leaves
// the list as it was.
SaveResult SaveList(const LineStore& store, std::string_view listPath);

}  // namespace lists
