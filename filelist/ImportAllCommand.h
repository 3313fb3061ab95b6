#pragma once

#include <string>
#include <vector>

#include "platform/NameTally.h"

namespace filelist {

class ListTarget;

struct ImportTally {
    int Imported = 0;                     // entries that got their archive's description
    platform::NameTally WithoutDiz = {};  // archives holding neither FILE_ID.DIZ nor DESC.SDI, in list order
    platform::NameTally Unreadable = {};  // archives that could not be read or extracted from, in list order
    bool Cancelled = false;               // Escape stopped the run between two archives
    bool operator==(const ImportTally&) const = default;
};

// "12 descriptions imported; 3 archives without FILE_ID.DIZ or DESC.SDI:
// A.ZIP, B.ZIP and C.ZIP; 1 could not be read: D.ARJ." (the parts with
// no archive left out).
std::string ImportSummary(const ImportTally& tally);

// For every entry without a description of its own whose file is an
// archive holding FILE_ID.DIZ (or DESC.SDI), extracts it into a directory
// made for that import, puts its text in place of the missing description
// and removes that directory; then tells the sysop the tally. Entries with a
// description are never touched, nor is any file in the extract directory.
ImportTally ImportAllDescriptions(ListTarget& target);

// Puts the lines of the extracted file `member` (a DOS path) in place of
// the entry's missing description; false when it could not be read or held
// no text. The file is left for the caller.
bool ReplaceFromExtracted(ListTarget& target, std::size_t line, const std::string& member);
// The same for lines read already (in-process from the archive). Each is
// one change of the list, drawn at once.
bool ReplaceWithLines(ListTarget& target, std::size_t line, std::vector<std::string> lines);

}  // namespace filelist
