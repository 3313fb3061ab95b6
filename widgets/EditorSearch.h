#pragma once

#include <cstdint>
#include <string>

namespace widgets {

class EditorBuffer;

// The search parameters. They change only through an answer to the Find or
// Replace request other than Cancel.
struct SearchSettings {
    std::string FindText;
    std::string ReplaceText;
    std::uint16_t Options = 260;
    bool operator==(const SearchSettings&) const = default;
};

// Find, replace, search again and jump to a line: the commands that ask the
// owner for a text and move the cursor to what it names. The editor buffer
// owns it and hands itself to each command.
class EditorSearch {
public:
    SearchSettings Settings;
    std::string JumpLineText;  // at most 4 characters

    void Find(EditorBuffer& editor);
    void Replace(EditorBuffer& editor);
    void SearchAgain(EditorBuffer& editor, bool centre);
    void JumpToLine(EditorBuffer& editor, std::uint8_t selectMode);
};

}  // namespace widgets
