#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "ui/View.h"

namespace ui {

// A one-line text field of at most MaxLen bytes (code page 437), owned by
// its dialog, which exchanges the text through Value and SetValue.
class InputLine : public View {
public:
    // The longest text a field takes.
    static constexpr int LongestText = 255;

    InputLine(const Rect& bounds, int maxLen);

    void Draw() override;
    std::string_view GetPalette() const override;
    void HandleEvent(Event& event) override;
    void SetState(std::uint16_t flag, bool enable) override;
    bool Valid(std::uint16_t command) override;

    // The text as the dialog reads it back: at most MaxLen characters, even
    // when Data was set longer directly.
    std::string Value() const;
    // Loads the field (the text cut to MaxLen) and selects all of it.
    void SetValue(std::string_view text);

    // Selects the whole text (the next typed character replaces it), or
    // drops the selection; the cursor goes to the end of the selection.
    void SelectAll(bool enable);
    // Replaces the text (cut to MaxLen) and puts the cursor at its end.
    void SetText(std::string_view text);
    bool Overwrite() const { return GetState(state::CursorIns); }
    // Puts a text pasted from the terminal in as typing it would: each
    // character through the field's filter, cut at MaxLen; line ends and
    // TABs inside it become blanks, line ends at its end are dropped. What
    // did not go in is told in a note.
    void Paste(std::string_view text);

    std::string Data;
    int MaxLen;
    int CurPos = 0;
    int FirstPos = 0;
    int SelStart = 0;
    int SelEnd = 0;

protected:
    // Keeps the cursor in view and redraws after a change.
    void Refresh();
    // Whether the field takes a typed character, which it may change (a
    // letter to upper case). A plain field takes every printable one.
    virtual bool TakesTyped(std::uint8_t& ch) const { return ch >= ' '; }
    // What the field takes, for the note on a paste it refused characters
    // of ("digits only"); empty for a plain field.
    virtual std::string TakenCharacters() const { return {}; }

private:
    bool CanScroll(int delta) const;
    int MouseDelta(const Event& event) const;
    int MousePos(const Event& event) const;
    void HandleMouse(Event& event);
    bool HandleKey(const KeyEvent& key);
    bool EditKey(std::uint16_t keyCode, std::uint8_t charCode);
    void DeleteSelection();
    void InsertChar(std::uint8_t ch);
    // Whether a typed character finds room (in overwrite mode before the end, too).
    bool HasRoomForChar() const;
    void AdjustSelection(int anchor);
    int Length() const { return static_cast<int>(Data.size()); }
};

}  // namespace ui
