#include "app/NightlyCheck.h"

#include <ostream>

#include "lists/ListCheck.h"

namespace app {

int RunCheck(const NightlyOptions& options, std::ostream& out, std::ostream& err, const CheckProgress& progress)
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
    std::size_t missing = 0, unlisted = 0, unlistable = 0, failed = 0;
    lists::CheckScratch scratch;
    for (std::size_t n = 0; n < choice.Chosen.size(); ++n) {
        if (progress)
            progress(n + 1, choice.Chosen.size());
        const std::size_t index = choice.Chosen[n];
        const areas::FileArea& area = choice.List.At(index);
        const std::string fields = AreaFields(choice.List, index, options.Charset);
        const lists::ListCheckResult result = lists::CheckList(area.ListPath, area.FilePath, scratch);
        if (result.Failed()) {
            err << "karvo: area " << choice.List.RecordNumber(index) << " \"" << ReportText(area.Name, options.Charset)
                << "\": " << ReportText(result.Error, options.Charset) << '\n';
            ++failed;
            continue;
        }
        const auto report = [&](const std::vector<std::string>& names, const char* kind) {
            for (const std::string& name : names)
                out << fields << '\t' << kind << '\t' << ReportText(name, options.Charset) << '\n';
        };
        report(result.Missing, "missing");
        report(result.New, "new");
        report(result.Unlistable, "unlistable");
        missing += result.Missing.size();
        unlisted += result.New.size();
        unlistable += result.Unlistable.size();
    }
    if (options.Summary) {
        out << Counted(choice.Chosen.size(), "area", "areas") << " checked: " << Counted(missing, "file", "files")
            << " missing, " << Counted(unlisted, "new file", "new files");
        if (unlistable > 0)
            out << ", " << Counted(unlistable, "unlistable file", "unlistable files");
        if (failed > 0)
            out << ", " << Counted(failed, "area", "areas") << " could not be checked";
        out << '\n';
    }
    out.flush();
    if (failed > 0)
        return CheckFailed;
    return missing + unlisted + unlistable > 0 ? CheckFoundDifferences : CheckMatches;
}

}  // namespace app
