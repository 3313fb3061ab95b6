#include "filelist/DiskAdditionsQuestion.h"

#include <algorithm>
#include <memory>

#include "ui/Button.h"
#include "ui/Commands.h"
#include "ui/Dialog.h"
#include "ui/Program.h"
#include "ui/StaticText.h"

namespace filelist {

namespace {

constexpr int BoxWidth = 60;
constexpr int TextWidth = BoxWidth - 6;

std::string Counted(std::size_t count, std::string_view one, std::string_view more)
{
    return std::to_string(count) + " " + std::string(count == 1 ? one : more);
}

// "NEW1.ZIP", "NEW1.ZIP and NEW2.ZIP", "NEW1.ZIP, NEW2.ZIP and 3 more".
std::string FirstNames(const lists::DiskAdditions& additions)
{
    const auto& entries = additions.Entries;
    if (entries.size() == 1)
        return entries[0].Name;
    if (entries.size() == 2)
        return entries[0].Name + " and " + entries[1].Name;
    return entries[0].Name + ", " + entries[1].Name + " and " + std::to_string(entries.size() - 2) + " more";
}

std::unique_ptr<ui::Dialog> BuildQuestion(const ui::View& desk, std::string text)
{
    const int rows = static_cast<int>(ui::WrapText(text, TextWidth, desk.Size().Y).size());
    const int height = std::min(desk.Size().Y, rows + 6);
    auto dialog = std::make_unique<ui::Dialog>(ui::Rect(0, 0, BoxWidth, height), "Changed on disk");
    dialog->SetOptions(dialog->Options() | ui::option::Centered);
    dialog->Insert(std::make_unique<ui::StaticText>(ui::Rect(3, 2, BoxWidth - 3, height - 3), std::move(text)));
    const int y = height - 3;
    auto& takeIn = dialog->Insert(
        std::make_unique<ui::Button>(ui::Rect(6, y, 23, y + 2), "~T~ake them in", ui::cmYes, ui::bfDefault));
    dialog->Insert(std::make_unique<ui::Button>(ui::Rect(25, y, 39, y + 2), "~O~verwrite", ui::cmNo, ui::bfNormal));
    dialog->Insert(std::make_unique<ui::Button>(ui::Rect(41, y, 53, y + 2), "Cancel", ui::cmCancel, ui::bfNormal));
    takeIn.Select();
    return dialog;
}

}  // namespace

std::string DiskAdditionsText(std::string_view listPath, const lists::DiskAdditions& additions,
                              std::size_t alreadyListed, bool saved)
{
    const std::size_t count = additions.Entries.size();
    std::string text = Counted(count, "entry was", "entries were") + " added to " + std::string(listPath) +
                       " on disk since it was " + (saved ? "last saved" : "opened") + " (" + FirstNames(additions) +
                       ").";
    if (alreadyListed > 0)
        text += "\n" +
                std::string(alreadyListed == count ? (count == 1 ? "It is" : "They are all")
                                                   : Counted(alreadyListed, "of them is", "of them are")) +
                " listed here already and not taken twice.";
    text += "\nTake them in keeps your changes and adds " + std::string(count == 1 ? "it" : "them") +
            " at the end; Overwrite drops " + (count == 1 ? "it" : "them") + ".";
    return text;
}

lists::DiskChangeAnswer AskAboutDiskAdditions(ui::Program& program, std::string_view listPath,
                                              const lists::DiskAdditions& additions, std::size_t alreadyListed,
                                              bool saved)
{
    const ui::View& desk = program.DeskTop != nullptr ? static_cast<const ui::View&>(*program.DeskTop) : program;
    switch (program.ExecuteDialog(BuildQuestion(desk, DiskAdditionsText(listPath, additions, alreadyListed, saved)))) {
        case ui::cmYes: return lists::DiskChangeAnswer::TakeIn;
        case ui::cmNo: return lists::DiskChangeAnswer::Overwrite;
        default: return lists::DiskChangeAnswer::Keep;
    }
}

}  // namespace filelist
