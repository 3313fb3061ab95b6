#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

#include "app/ArchiveDescriptionImport.h"
#include "app/NightlyReport.h"

namespace app {

// Where --add-new takes each new archive's description from (an archive's
// DOS path in, its lines or the reason it has none out).
using DescriptionSource = std::function<ImportedDescription(std::string_view archivePath)>;

// Adds what Find new would add to the list of every area, or of the areas
// named: each new file gets an entry at the end of the list (before its
// closing empty line) with the description its archive holds, else "No
// description available", and the list is saved with the editor's safe
// save. One line per added file goes to `out`: the area's number and
// name, "added", the file name and the description's first line, tab
// separated. With DryRun the same lines are printed and nothing is
// written. Errors go to `err`; the other areas are still done. The status
// is 0 when the work was done (whether files were added or not), 2 when an
// area could not be done.
int RunAddNew(const NightlyOptions& options, const DescriptionSource& describe, std::ostream& out, std::ostream& err,
              const CheckProgress& progress = {});

}  // namespace app
