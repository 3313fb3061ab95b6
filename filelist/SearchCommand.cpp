#include "filelist/SearchCommand.h"

#include <algorithm>
#include <array>
#include <cstring>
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

std::unique_ptr<ui::Dialog> SearchDialog()
{
    auto dialog = std::make_unique<ui::Dialog>(ui::Rect(0, 0, 50, 8), "Search");
    dialog->Options |= ui::option::Centered;
    auto& text = dialog->Insert(std::make_unique<ui::InputLine>(ui::Rect(3, 3, 44, 4), TextLength));
    dialog->Insert(std::make_unique<ui::Label>(ui::Rect(2, 2, 16, 3), "~T~ext to find", &text));
    dialog->Insert(std::make_unique<ui::History>(ui::Rect(44, 3, 47, 4), &text, SearchHistory));
    dialog->Insert(std::make_unique<ui::Button>(ui::Rect(10, 5, 20, 7), "O~K~", ui::cmOK, ui::bfDefault));
    dialog->Insert(std::make_unique<ui::Button>(ui::Rect(29, 5, 39, 7), "Cancel", ui::cmCancel, ui::bfNormal));
    text.Select();
    return dialog;
}

// The focused line becomes `line`, scrolled into the middle of the view
// when it lies outside it.
void FocusLine(FileListView& view, int line)
{
    const int rows = std::max(1, view.Size.Y);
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
    const std::optional<SearchHit> hit =
        FindNextLine(view.Store, static_cast<std::size_t>(view.CurrentLine()), text);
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
    // The input line's record: a length byte and the characters; it starts
    // with the text searched for last.
    std::array<unsigned char, TextLength + 1> record{};
    const std::vector<std::string>& earlier = program->Histories().Entries(SearchHistory);
    if (!earlier.empty()) {
        const std::size_t length = std::min<std::size_t>(earlier.front().size(), TextLength);
        record[0] = static_cast<unsigned char>(length);
        std::memcpy(record.data() + 1, earlier.front().data(), length);
    }
    if (program->ExecuteDialog(SearchDialog(), record.data()) != ui::cmOK)
        return;
    const std::string text(reinterpret_cast<const char*>(record.data() + 1), std::min<std::size_t>(record[0], TextLength));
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
