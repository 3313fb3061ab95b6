#pragma once

#include <iosfwd>

#include "app/NightlyReport.h"

namespace app {

// Reports the duplicates among every area, or among the areas named: one
// line per group, tab-separated: "same-name" (entries that name one file,
// in one list or in two) or "same-contents" (files equal byte for byte
// under other names or in other areas), then the area number, area name
// and file name of each place. The status is that of --check.
int RunDupes(const NightlyOptions& options, std::ostream& out, std::ostream& err, const CheckProgress& progress = {});

}  // namespace app
