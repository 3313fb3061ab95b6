#pragma once

#include <string>
#include <string_view>

namespace ui {
class Program;
}

namespace filelist {

class ListTarget;

// A question about a list for a message box: the list's path, its end
// kept where it would leave the question no room, then the question on a
// line of its own.
std::string ListQuestion(std::string_view listPath, std::string_view question);

// A warning about a list, in the standard box when it fits there, else in
// a box wide and high enough for it (one that names a list, a copy and
// files, or a long host path).
void ShowListWarning(ui::Program& program, std::string_view text);
// The same for information (a summary that names its files) and errors.
void ShowListInformation(ui::Program& program, std::string_view text);
void ShowListError(ui::Program& program, std::string_view text);

// The questions of a save that met another one. Each names the list (its
// path shortened to fit the box) and gives true when the sysop answers Yes.
// "... is being saved by another karvo; try again?" (or by another window
// of this one, `here`):
bool AskToTryAgain(ui::Program& program, std::string_view listPath, bool here);
// "... has been changed on disk since it was read. Overwrite it?":
bool AskToOverwrite(ui::Program& program, std::string_view listPath);

// True, after telling the sysop, when the area's file directory cannot be
// read (or lies on an unmapped drive): `command` then does nothing, since
// such a directory would look empty.
bool RefuseUnreadableArea(const ListTarget& target, std::string_view command);

}  // namespace filelist
