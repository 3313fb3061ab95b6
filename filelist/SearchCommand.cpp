#include "filelist/SearchCommand.h"
#include "filelist/ListMessages.h"

#include <algorithm>
#include <memory>
#include <string>

#include "filelist/ListTarget.h"
#include "lists/ListSearch.h"
#include "ui/Button.h"
#include "ui/Commands.h"
#include "ui/Dialog.h"
#include "ui/History.h"
#include "ui/InputLine.h"
#include "ui/Label.h"
#include "ui/MessageBox.h"
#include "ui/Program.h"

namespace filelist {

namespace {

// Limits the input line and cuts the earlier text put into it.
constexpr int TextLength = 60;

// The dialog, and its input line for the caller to fill and read.
std::unique_ptr<ui::Dialog> SearchDialog(ui::InputLine*& text)
{
    auto dialog = std::make_unique<ui::Dialog>(ui::Rect(0, 0, 50, 8), "Search");
    dialog->SetOptions(dialog->Options() | ui::option::Centered);
    text = &dialog->Insert(std::make_unique<ui::InputLine>(ui::Rect(3, 3, 44, 4), TextLength));
    dialog->Insert(std::make_unique<ui::Label>(ui::Rect(2, 2, 16, 3), "~T~ext to find", text));
    dialog->Insert(std::make_unique<ui::History>(ui::Rect(44, 3, 47, 4), text, SearchHistory));
    dialog->Insert(std::make_unique<ui::Button>(ui::Rect(10, 5, 20, 7), "O~K~", ui::cmOK, ui::bfDefault));
    dialog->Insert(std::make_unique<ui::Button>(ui::Rect(29, 5, 39, 7), "Cancel", ui::cmCancel, ui::bfNormal));
    text->Select();
    return dialog;
}

}  // namespace

void FindText(ListTarget& target, std::string_view text)
{
    const std::optional<lists::SearchHit> hit =
        lists::FindNextLine(target.Lines(), static_cast<std::size_t>(target.CurrentLine()), text);
    if (!hit) {
        ShowListInformation(target.Program(), "\"" + std::string(text) + "\" was not found.");
        return;
    }
    FocusFoundLine(target, static_cast<int>(hit->Line));
    if (hit->Wrapped)
        ui::ShowInformation(target.Program(), "The search went on from the top of the list.");
}

void SearchList(ListTarget& target)
{
    ui::Program& program = target.Program();
    // The dialog starts with the text searched for last.
    const std::vector<std::string>& earlier = program.Histories().Entries(SearchHistory);
    std::string text = earlier.empty() ? std::string() : earlier.front().substr(0, TextLength);
    ui::InputLine* line = nullptr;
    std::unique_ptr<ui::Dialog> dialog = SearchDialog(line);
    if (program.ExecuteDialog(
            std::move(dialog), [&] { line->SetValue(text); }, [&] { text = line->Value(); }) != ui::cmOK)
        return;
    if (!text.empty())
        FindText(target, text);
}

void SearchAgain(ListTarget& target)
{
    const std::vector<std::string>& earlier = target.Program().Histories().Entries(SearchHistory);
    if (earlier.empty())
        SearchList(target);
    else
        FindText(target, std::string(earlier.front()));
}

}  // namespace filelist
