#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ui {
class Program;
}

namespace filelist {

class ListTarget;

// Inserts a text file chosen in the file dialog into the target's list, as
// description lines of the current entry or as comment lines, after a look
// at its first bytes; then offers to erase it.
void InsertTextFromFile(ListTarget& target);

// Inserts the named file's lines as description lines without asking how
// (the FILE_ID.DIZ import); the file is left for the caller.
void InsertTextFromFile(ListTarget& target, std::string_view fileName);

// Runs the file dialog, the look at the file's first bytes and the
// InsertModeDialog; gives cmYes (description), cmNo (comment) or cmCancel,
// and the chosen file's name in `name`.
std::uint16_t ChooseFileToInsert(ui::Program& program, std::string& name);

// The question asked when the first bytes of a file (at most 1000 are
// looked at) hold control codes or codes above 127; nothing when they are
// plain text.
std::optional<std::string> TextCheckQuestion(std::string_view firstBytes);

}  // namespace filelist
