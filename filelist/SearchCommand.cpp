#include "filelist/SearchCommand.h"

#include <algorithm>
#include <memory>
#include <string>

#include "filelist/FileListView.h"
#include "filelist/FileListWindow.h"
#include "lists/ListSearch.h"
#include "ui/Button.h"
#include "ui/Commands.h"
#include "ui/Dialog.h"
#include "ui/History.h"
#include "ui/InputLine.h"
#include "ui/Label.h"
#include "ui/MessageBox.h"
#include "ui/MessageText.h"
#include "ui/Program.h"

namespace filelist {

namespace {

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

// The focused line becomes `line`, scrolled into the middle of the view
// when it lies outside it.
void FocusLine(FileListView& view, int line)
{
    const int rows = std::max(1, view.Size().Y);
    if (line < view.TopLine() || line >= view.TopLine() + rows)
        view.ScrollToLine(std::max(0, line - rows / 2));
    view.SetCursorRow(line - view.TopLine());
    view.Refresh();
}

void Tell(ui::Program& program, const std::string& text)
{
    ui::MessageBox(program, "\x03" + ui::EscapePercent(text), ui::mfInformation | ui::mfOKButton);
}

}  // namespace

void FindText(FileListWindow& window, std::string_view text)
{
    FileListView& view = *window.View;
    const std::optional<lists::SearchHit> hit =
        lists::FindNextLine(view.Store, static_cast<std::size_t>(view.CurrentLine()), text);
    ui::Program* program = window.GetProgram();
    if (!hit) {
        if (program != nullptr)
            Tell(*program, "\"" + std::string(text) + "\" was not found.");
        return;
    }
    FocusLine(view, static_cast<int>(hit->Line));
    if (hit->Wrapped && program != nullptr)
        Tell(*program, "The search went on from the top of the list.");
}

void SearchList(FileListWindow& window)
{
    ui::Program* program = window.GetProgram();
    if (program == nullptr)
        return;
    // The dialog starts with the text searched for last.
    const std::vector<std::string>& earlier = program->Histories().Entries(SearchHistory);
    std::string text = earlier.empty() ? std::string() : earlier.front().substr(0, TextLength);
    ui::InputLine* line = nullptr;
    std::unique_ptr<ui::Dialog> dialog = SearchDialog(line);
    if (program->ExecuteDialog(
            std::move(dialog), [&] { line->SetValue(text); }, [&] { text = line->Value(); }) != ui::cmOK)
        return;
    if (!text.empty())
        FindText(window, text);
}

void SearchAgain(FileListWindow& window)
{
    ui::Program* program = window.GetProgram();
    if (program == nullptr)
        return;
    const std::vector<std::string>& earlier = program->Histories().Entries(SearchHistory);
    if (earlier.empty())
        SearchList(window);
    else
        FindText(window, std::string(earlier.front()));
}

}  // namespace filelist
