#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace archive {

// One group of the control file: the archiver for one archive type.
struct ArchiverDef {
    std::string Extension;        // "." + the group's key, e.g. ".ZIP"
    std::string ExtractTemplate;  // the extract command line, with a blank appended
    std::string SecondTemplate;   // the group's second command line, kept but not used
    bool operator==(const ArchiverDef&) const = default;
};

// The definitions in the order of the file; duplicate keys are kept, and
// lookups take the first. Built once at start-up and kept for the whole run.
using ArchiverList = std::vector<ArchiverDef>;

constexpr std::string_view ControlFileName = "KARVO.CTL";

// Reads KARVO.CTL from `programDirectory` (a path ending with a separator),
// or the file `fileName` there that the KARVO_CTL setting names.
// Complaints go to `console` before the screen is taken over, each naming
// the file's path, the line and what is wrong: a file that cannot be read
// gives an empty list; a group not ended by "]", and a group with a line
// longer than 255 characters, is dropped and the other groups stay. Where
// `input` is given (a sysop at the terminal), each complaint says that
// Enter goes on and waits for a line from it; without one (a job run by
// the clock) the complaints are only written. Comment lines may be of any
// length. A read fault after the file was opened throws ArchiveIoError.
ArchiverList ReadControlFile(std::string_view programDirectory, std::ostream& console, std::istream* input,
                             std::string_view fileName = ControlFileName);

}  // namespace archive
