#pragma once

#include <iosfwd>

#include "app/NightlyReport.h"

namespace app {

// Compares the list of every area of FILECFG.PRO, or of the areas named,
// with its file directory, as Mark non-existing and Find new would, and
// writes nothing to disk. One line per difference goes to `out`, with
// tab-separated fields: the area's number and name, "missing", "new" or
// "unlistable" (a file whose name no list line can hold), and the file
// name; nothing more when every list matches, unless the summary is asked
// for. Errors go to `err`; the areas that can be checked still are.
int RunCheck(const NightlyOptions& options, std::ostream& out, std::ostream& err, const CheckProgress& progress = {});

}  // namespace app
