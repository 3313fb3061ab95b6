#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/Event.h"
#include "widgets/EditorBuffer.h"

namespace widgets::test {

// What must hold after every event; an empty answer means all is well,
// otherwise the first broken rule.
std::string CheckEditorInvariants(const EditorBuffer& editor);

// The same rules read from the buffer in place, without a copy of the text
// or of the data record: cheap enough for every key of a long run, whose
// end then takes the whole check.
std::string CheckEditorState(const EditorBuffer& editor);

// Turns two input bytes into a key: mostly the editor's bound keys and
// prefixes, otherwise a character or control code, with or without Shift.
ui::KeyEvent KeyFromBytes(std::uint8_t a, std::uint8_t b);

}  // namespace widgets::test
