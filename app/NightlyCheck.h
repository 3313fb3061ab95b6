#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace app {

// Exit statuses of the check, for scripts that run it from cron.
constexpr int CheckMatches = 0;
constexpr int CheckFoundDifferences = 1;
constexpr int CheckFailed = 2;

// Called before each area with its number (from 1) and the count; a caller
// on a terminal shows it as progress.
using CheckProgress = std::function<void(std::size_t area, std::size_t count)>;

// Compares the list of every area of FILECFG.PRO (in the directory named by
// `pbValue`), or of the areas named by name or number (1 = the first area),
// with its file directory. One line per difference goes to `out`, the area
// name, "missing" or "new" and the file name separated by tabs, then a
// summary line; errors go to `err`. Nothing is written to disk.
int RunCheck(const std::string& pbValue, const std::vector<std::string>& areaNames, std::ostream& out,
             std::ostream& err, const CheckProgress& progress = {});

}  // namespace app
