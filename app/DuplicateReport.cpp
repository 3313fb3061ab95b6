#include "app/DuplicateReport.h"

#include <ostream>

#include "lists/DuplicateFiles.h"

namespace app {

int RunDupes(const NightlyOptions& options, std::ostream& out, std::ostream& err, const CheckProgress& progress)
{
    const AreaChoice choice = ChooseAreas(options.PbValue, options.Areas);
    if (!choice.Error.empty()) {
        err << "karvo: " << choice.Error << '\n';
        return CheckFailed;
    }
    if (!choice.Warning.empty())
        err << "karvo: " << choice.Warning << '\n';
    if (options.Verbose)
        out << options.SettingsSource << '\n';
    std::vector<lists::DuplicateArea> areas;
    for (const std::size_t index : choice.Chosen)
        areas.push_back({choice.List.At(index).ListPath, choice.List.At(index).FilePath, nullptr});
    const lists::DuplicateSearch search =
        lists::FindDuplicates(areas, std::nullopt, [&](std::size_t n, std::size_t count) {
            if (progress)
                progress(n + 1, count);
            return true;
        });
    for (const lists::DuplicateSearch::AreaError& error : search.Errors) {
        const std::size_t index = choice.Chosen[error.Area];
        err << "karvo: area " << choice.List.RecordNumber(index) << " \""
            << ReportText(choice.List.At(index).Name, options.Charset)
            << "\": " << ReportText(error.Why, options.Charset) << '\n';
    }
    for (const lists::DuplicateGroup& group : search.Groups) {
        out << (group.Kind == lists::DuplicateKind::SameName ? "same-name" : "same-contents");
        for (const lists::FilePlace& place : group.Places)
            out << '\t' << AreaFields(choice.List, choice.Chosen[place.Area], options.Charset) << '\t'
                << ReportText(place.Name, options.Charset);
        out << '\n';
    }
    if (options.Summary) {
        out << Counted(choice.Chosen.size(), "area", "areas")
            << " searched: " << Counted(search.Groups.size(), "duplicate", "duplicates") << " found";
        if (!search.Errors.empty())
            out << ", " << Counted(search.Errors.size(), "area", "areas") << " could not be searched";
        out << '\n';
    }
    out.flush();
    if (!search.Errors.empty())
        return CheckFailed;
    return search.Groups.empty() ? CheckMatches : CheckFoundDifferences;
}

}  // namespace app
