#pragma once

#include <cstdint>

#include "ui/Event.h"

namespace widgets {

class EditorBuffer;

// What became of a key event the editor was given.
enum class KeyOutcome {
    Consumed,     // handled, or the first key of a two-key command
    CommandLeft,  // it became a command the editor does not act on; the owner gets it
    KeyLeft,      // an ordinary key the editor does not take (control characters)
};

struct KeyResult {
    KeyOutcome Outcome = KeyOutcome::Consumed;
    std::uint16_t Command = 0;  // for CommandLeft
    ui::KeyEvent Key;           // the key as translated (for KeyLeft)
};

// Turns keys into the editor's commands through the key tables and runs
// each command on the buffer: the cursor moves, the deletions, the marks and
// the formatting and search commands. It keeps the prefix of a two-key
// command between keys. The editor buffer owns it and hands itself in.
class EditorDispatch {
public:
    KeyResult HandleKey(EditorBuffer& editor, ui::KeyEvent key);
    bool HandleCommand(EditorBuffer& editor, std::uint16_t command, std::uint8_t shiftState);
    // Runs one command of the dispatch table; false when it is not the editor's.
    bool ExecuteCommand(EditorBuffer& editor, std::uint16_t command, std::uint8_t selectMode, bool centre);
    void TypeCharacter(EditorBuffer& editor, std::uint8_t ch, bool centre);
    int GetPrefixState() const { return PrefixState; }
    void CancelPrefix() { PrefixState = 0; }

private:
    static bool ExecuteMoveCommand(EditorBuffer& editor, std::uint16_t command, std::uint8_t selectMode);
    static bool ExecuteDeleteCommand(EditorBuffer& editor, std::uint16_t command);
    static bool ExecuteFormatCommand(EditorBuffer& editor, std::uint16_t command, std::uint8_t selectMode, bool centre);
    static void JumpToMark(EditorBuffer& editor, int digit, std::uint8_t selectMode);
    static void ScrollDown(EditorBuffer& editor);
    static void ScrollUp(EditorBuffer& editor);
    static void SelectToWordEnd(EditorBuffer& editor);

    int PrefixState = 0;
};

}  // namespace widgets
