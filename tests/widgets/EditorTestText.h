#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "ui/Event.h"
#include "widgets/EditorBuffer.h"

namespace widgets::test {

// Editor text in test form: "|" is the cursor, "[" and "]" enclose the
// selection ("[ab|]" selects "ab" with the cursor at its end).
void LoadMarked(EditorBuffer& editor, std::string_view marked);
std::string EncodeMarked(const EditorBuffer& editor);

// A key as the keyboard gives it: printable characters get their scan code.
ui::KeyEvent Key(std::uint16_t keyCode, std::uint8_t shift = 0);
ui::KeyEvent CharKey(char c);
void Press(EditorBuffer& editor, ui::KeyEvent key);
void Type(EditorBuffer& editor, std::string_view text);

// The 46 x 5 editor of the description dialog with a 1000-byte buffer. Its
// parts work on each other in place, so it is built where it is used.
struct DescriptionEditorBuffer : EditorBuffer {
    DescriptionEditorBuffer();
};

}  // namespace widgets::test
