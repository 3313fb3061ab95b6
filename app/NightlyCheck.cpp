#include "app/NightlyCheck.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <ostream>

#include "areas/AreaList.h"
#include "areas/AreaListReader.h"
#include "lists/ListCheck.h"
#include "platform/DosPath.h"

namespace app {

namespace {

// The area a command-line word names: its number, else its name in any case.
std::optional<std::size_t> FindArea(const areas::AreaList& areas, const std::string& word)
{
    std::size_t number = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), number);
    if (error == std::errc() && end == word.data() + word.size()) {
        if (number >= 1 && number <= areas.Count())
            return number - 1;
        return std::nullopt;
    }
    const std::string upper = platform::UpperCaseAscii(word);
    for (std::size_t i = 0; i < areas.Count(); ++i) {
        if (platform::UpperCaseAscii(areas.At(i).Name) == upper)
            return i;
    }
    return std::nullopt;
}

std::string Counted(std::size_t count, const char* one, const char* many)
{
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace

int RunCheck(const std::string& pbValue, const std::vector<std::string>& areaNames, std::ostream& out,
             std::ostream& err, const CheckProgress& progress)
{
    areas::AreaList areaList;
    const areas::AreaListResult read = areas::ReadAreaList(areaList, pbValue);
    if (read.Code != areas::AreaListRead) {
        err << "karvo: " << read.Message << '\n';
        return CheckFailed;
    }
    // A warning about the file goes with the report; a configuration
    // without areas is an error, never a check that found nothing.
    if (!read.Message.empty())
        err << "karvo: " << read.Message << '\n';
    if (areaList.IsEmpty())
        return CheckFailed;
    std::vector<std::size_t> chosen;
    for (const std::string& word : areaNames) {
        const std::optional<std::size_t> index = FindArea(areaList, word);
        if (!index) {
            err << "karvo: there is no area \"" << word << "\" in FILECFG.PRO\n";
            return CheckFailed;
        }
        if (std::find(chosen.begin(), chosen.end(), *index) == chosen.end())
            chosen.push_back(*index);
    }
    if (areaNames.empty()) {
        for (std::size_t i = 0; i < areaList.Count(); ++i)
            chosen.push_back(i);
    }

    std::size_t missing = 0, unlisted = 0, failed = 0;
    for (std::size_t n = 0; n < chosen.size(); ++n) {
        if (progress)
            progress(n + 1, chosen.size());
        const areas::FileArea& area = areaList.At(chosen[n]);
        const lists::ListCheckResult result = lists::CheckList(area.ListPath, area.FilePath);
        if (result.Failed()) {
            err << "karvo: area \"" << area.Name << "\": " << result.Error << '\n';
            ++failed;
            continue;
        }
        for (const std::string& name : result.Missing)
            out << area.Name << "\tmissing\t" << name << '\n';
        for (const std::string& name : result.New)
            out << area.Name << "\tnew\t" << name << '\n';
        missing += result.Missing.size();
        unlisted += result.New.size();
    }
    out << Counted(chosen.size(), "area", "areas") << " checked: " << Counted(missing, "file", "files") << " missing, "
        << Counted(unlisted, "new file", "new files");
    if (failed > 0)
        out << ", " << Counted(failed, "area", "areas") << " could not be checked";
    out << '\n';
    out.flush();
    if (failed > 0)
        return CheckFailed;
    return missing + unlisted > 0 ? CheckFoundDifferences : CheckMatches;
}

}  // namespace app
