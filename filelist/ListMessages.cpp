#include "filelist/ListMessages.h"

#include <algorithm>

#include "filelist/ListTarget.h"
#include "platform/Files.h"
#include "ui/Commands.h"
#include "ui/Desktop.h"
#include "ui/MessageBox.h"
#include "ui/Program.h"
#include "ui/StaticText.h"

namespace filelist {

namespace {

bool AskYesNo(ui::Program& program, const std::string& text)
{
    return ui::Ask(program, text, ui::mfWarning | ui::mfYesButton | ui::mfNoButton) == ui::cmYes;
}

}  // namespace

std::string ListQuestion(std::string_view listPath, std::string_view question)
{
    // The message box has four rows of 35 columns: the path takes what the
    // question leaves of them (at most three), its end kept.
    constexpr std::size_t Row = 35;
    const std::size_t questionRows = std::clamp<std::size_t>((question.size() + Row - 1) / Row, 1, 3);
    const std::size_t maxPath = Row * (4 - questionRows);
    std::string path(listPath);
    if (path.size() > maxPath)
        path = "..." + path.substr(path.size() - (maxPath - 3));
    return path + "\n" + std::string(question);
}

namespace {

// A message in the standard box of its kind when it fits its four rows of
// 35 columns, else in a box wide and high enough for it.
void ShowFitted(ui::Program& program, std::string_view text, std::uint16_t kind)
{
    if (ui::WrapText(text, 35, 5).size() <= 4) {
        ui::Ask(program, text, kind | ui::mfOKButton);
        return;
    }
    const ui::View& desk = program.DeskTop != nullptr ? static_cast<const ui::View&>(*program.DeskTop) : program;
    const int width = std::min(desk.Size().X, 76);
    const int textWidth = width - 5;
    const int rows = static_cast<int>(ui::WrapText(text, textWidth, desk.Size().Y).size());
    const int height = std::min(desk.Size().Y, rows + 5);
    const int x = (desk.Size().X - width) / 2;
    const int y = (desk.Size().Y - height) / 2;
    ui::AskIn(program, ui::Rect(x, y, x + width, y + height), text, kind | ui::mfOKButton);
}

}  // namespace

void ShowListWarning(ui::Program& program, std::string_view text)
{
    ShowFitted(program, text, ui::mfWarning);
}

void ShowListInformation(ui::Program& program, std::string_view text)
{
    ShowFitted(program, text, ui::mfInformation);
}

void ShowListError(ui::Program& program, std::string_view text)
{
    ShowFitted(program, text, ui::mfError);
}

bool AskToTryAgain(ui::Program& program, std::string_view listPath, bool here)
{
    return AskYesNo(program, ListQuestion(listPath, here ? "is being saved by another window; try again?"
                                                         : "is being saved by another karvo; try again?"));
}

bool AskToOverwrite(ui::Program& program, std::string_view listPath)
{
    return AskYesNo(program, ListQuestion(listPath, "has been changed on disk since it was read. Overwrite it?"));
}

bool RefuseUnreadableArea(const ListTarget& target, std::string_view command)
{
    const std::string problem = platform::DirectoryProblem(target.FileDirectory());
    if (problem.empty())
        return false;
    ShowListError(target.Program(), std::string(command) + " is not done: the file directory " +
                                        target.FileDirectory() + " cannot be read (" + problem + ").");
    return true;
}

}  // namespace filelist
