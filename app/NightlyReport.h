#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "areas/AreaList.h"

namespace app {

// Exit statuses of the jobs that run without a terminal, for cron and
// scripts: 0 nothing to report (or, for --add-new, the work done), 1
// something reported, 2 an error.
constexpr int CheckMatches = 0;
constexpr int CheckFoundDifferences = 1;
constexpr int CheckFailed = 2;

// How the names of the BBS (code page 437 bytes) are written in a report:
// as UTF-8 the way the screen shows them, or as the bytes themselves.
enum class ReportCharset { Utf8, Bytes };

// "UTF-8" or "CP437" (any case; "UTF8" and "437" too); nothing for another.
std::optional<ReportCharset> ParseReportCharset(std::string_view name);

// Called before each area with its position among those chosen (from 1)
// and their count; a caller on a terminal shows it as progress.
using CheckProgress = std::function<void(std::size_t area, std::size_t count)>;

// What the nightly jobs (--check, --add-new, --dupes) are asked.
struct NightlyOptions {
    std::string PbValue;             // the directory of FILECFG.PRO
    std::vector<std::string> Areas;  // the areas named, by number or name; none for all
    ReportCharset Charset = ReportCharset::Bytes;
    bool Verbose = false;        // -v: the summary and where the settings came from
    bool Summary = false;        // the summary line (-v, or a terminal)
    bool DryRun = false;         // --add-new: say what would be added, write nothing
    std::string SettingsSource;  // the line -v prints about the settings
};

// A report's text for a name or text of the BBS: in UTF-8, the glyphs;
// as bytes, the bytes with control characters (a TAB or a line end that
// would break the report's lines) written as "?".
std::string ReportText(std::string_view text, ReportCharset charset);

// The areas a job works on, read from FILECFG.PRO.
struct AreaChoice {
    areas::AreaList List;
    std::vector<std::size_t> Chosen;  // indices into List, each once, in the order named (all: file order)
    std::string Error;                // for standard error; the job does nothing
    std::string Warning;              // for standard error; the job goes on
};

// Reads FILECFG.PRO and picks the areas named: a number is the BBS's own
// area number (the record's position in FILECFG.PRO, empty records
// counted), else the name without regard to ASCII case, as stored or as
// its UTF-8 form. A number or name that is no area is an error.
AreaChoice ChooseAreas(const std::string& pbValue, const std::vector<std::string>& words);

// The first fields of a report line: the area's number and name.
std::string AreaFields(const areas::AreaList& list, std::size_t index, ReportCharset charset);

std::string Counted(std::size_t count, std::string_view one, std::string_view many);

}  // namespace app
