#include "filelist/DuplicatesDialog.h"

#include <algorithm>
#include <memory>

#include "areas/AreaList.h"
#include "filelist/ListContext.h"
#include "filelist/ListMessages.h"
#include "filelist/ListTarget.h"
#include "lists/ListFormat.h"
#include "platform/AsciiText.h"
#include "platform/NameTally.h"
#include "ui/Button.h"
#include "ui/Commands.h"
#include "ui/Dialog.h"
#include "ui/ListBox.h"
#include "ui/MessageBox.h"
#include "ui/Program.h"
#include "ui/ProgressLine.h"
#include "ui/ScrollBar.h"

namespace filelist {

namespace {

std::string RowText(lists::DuplicateKind kind, const lists::FilePlace& here, const lists::FilePlace& other,
                    const areas::AreaList& areas)
{
    std::string text = here.Name;
    text.resize(std::max<std::size_t>(text.size() + 1, lists::NameFieldMin), ' ');
    if (here.Line == lists::FilePlace::NoLine)
        text += "(not listed) ";
    const bool sameArea = other.Area == here.Area;
    const std::string where = sameArea ? "in this list" : "in " + areas.At(other.Area).Name;
    if (kind == lists::DuplicateKind::SameName) {
        text += sameArea ? "listed again in this list" : "also listed " + where;
        if (platform::UpperCaseAscii(other.Name) == platform::UpperCaseAscii(here.Name) && other.Name != here.Name)
            text += " as " + other.Name;
    } else {
        text += "same contents as " + other.Name + (sameArea ? " here" : " " + where);
    }
    return text;
}

// The list of the rows with Go to and Close; the index of the row chosen.
std::optional<int> RunDuplicatesDialog(ui::Program& program, const std::string& title,
                                       const std::vector<DuplicateRow>& rows)
{
    const ui::Point screen = program.ScreenSize();
    const int width = std::max(40, std::min(76, screen.X - 4));
    const int height = std::max(10, std::min(20, screen.Y - 4));
    auto dialog = std::make_unique<ui::Dialog>(ui::Rect(0, 0, width, height), title);
    dialog->SetOptions(dialog->Options() | ui::option::Centered);
    auto& bar = dialog->Insert(std::make_unique<ui::ScrollBar>(ui::Rect(width - 3, 2, width - 2, height - 4)));
    auto& list = dialog->Insert(std::make_unique<ui::ListBox>(ui::Rect(2, 2, width - 3, height - 4), 1, &bar));
    std::vector<std::string> items;
    for (const DuplicateRow& row : rows)
        items.push_back(row.Text);
    list.NewList(std::move(items));
    dialog->Insert(std::make_unique<ui::Button>(ui::Rect(width / 2 - 14, height - 3, width / 2 - 2, height - 1),
                                                "~G~o to", ui::cmOK, ui::bfDefault));
    dialog->Insert(std::make_unique<ui::Button>(ui::Rect(width / 2 + 2, height - 3, width / 2 + 14, height - 1),
                                                "Close", ui::cmCancel, ui::bfNormal));
    list.Select();
    int index = 0;
    const std::uint16_t result = program.ExecuteDialog(
        std::move(dialog), [&] { list.SetValue(0); }, [&] { index = list.Value(); });
    if (result != ui::cmOK || index < 0 || static_cast<std::size_t>(index) >= rows.size())
        return std::nullopt;
    return index;
}

}  // namespace

std::vector<DuplicateRow> DuplicateRows(const std::vector<lists::DuplicateGroup>& groups, std::size_t active,
                                        const areas::AreaList& areas)
{
    std::vector<DuplicateRow> rows;
    for (const lists::DuplicateGroup& group : groups) {
        for (const lists::FilePlace& here : group.Places) {
            if (here.Area != active)
                continue;
            for (const lists::FilePlace& other : group.Places) {
                if (!(other == here))
                    rows.push_back({RowText(group.Kind, here, other, areas), here.Line});
            }
        }
    }
    return rows;
}

void ShowDuplicates(ListTarget& target)
{
    ui::Program& program = target.Program();
    const ListContext& context = target.Context();
    const std::size_t active = static_cast<std::size_t>(target.AreaIndex());
    std::vector<lists::DuplicateArea> sources;
    for (std::size_t i = 0; i < context.Areas.Count(); ++i) {
        const areas::FileArea& area = context.Areas.At(i);
        sources.push_back({area.ListPath, area.FilePath, i == active ? &target.Lines() : nullptr});
    }
    lists::DuplicateSearch search;
    {
        ui::ProgressLine progress(program);
        search = lists::FindDuplicates(sources, active, [&](std::size_t area, std::size_t count) {
            return progress.Step("Looking for duplicates: area " + std::to_string(area + 1) + " of " +
                                 std::to_string(count) + "   Esc stops");
        });
    }
    if (search.Cancelled)
        return;
    platform::NameTally unsearched;
    for (const lists::DuplicateSearch::AreaError& error : search.Errors) {
        if (error.Area == active) {
            ShowListWarning(program,
                            "The duplicates of " + target.ListPath() + " cannot be looked for: " + error.Why + ".");
            return;
        }
        unsearched.Add(context.Areas.At(error.Area).Name);
    }
    const std::vector<DuplicateRow> rows = DuplicateRows(search.Groups, active, context.Areas);
    if (!unsearched.Empty())
        ShowListWarning(program, platform::CountOf(unsearched.Count(), "area", "areas") +
                                     " could not be searched: " + unsearched.Names() + ".");
    if (rows.empty()) {
        ui::ShowInformation(program, "No duplicates of this area were found.");
        return;
    }
    const std::optional<int> chosen = RunDuplicatesDialog(program, "Duplicates", rows);
    if (!chosen)
        return;
    const std::size_t line = rows[static_cast<std::size_t>(*chosen)].Line;
    if (line != lists::FilePlace::NoLine && line < target.Lines().Count())
        FocusFoundLine(target, static_cast<int>(line));
}

}  // namespace filelist
