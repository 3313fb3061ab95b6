#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace widgets {

class EditorBuffer;

// The formatting settings of one editor and the commands that format text
// at the right margin: word wrap while typing, reformatting a paragraph,
// centring a line, tabbing to the next stop. The commands work through the
// buffer's editing operations, which keep marks, undo and the view in step.
// The editor buffer owns it and hands itself to each command.
class EditorFormat {
public:
    static constexpr int DefaultRightMargin = 76;

    EditorFormat();

    int RightMargin = DefaultRightMargin;
    std::string TabSettings;  // a non-blank marks a stop; at most 74 characters
    bool WordWrap = false;
    bool AutoIndent = false;

    bool WrapLine(EditorBuffer& editor, bool centre);
    bool ReformatParagraph(EditorBuffer& editor, bool centre);
    void ReformatDocument(EditorBuffer& editor);
    void CenterLine(EditorBuffer& editor);
    void TabToStop(EditorBuffer& editor, std::uint8_t selectMode);
    void AskRightMargin(EditorBuffer& editor);
    void AskTabSettings(EditorBuffer& editor);
    void ToggleWordWrap(EditorBuffer& editor);
    void ToggleAutoIndent(EditorBuffer& editor);
    // Puts pasted text in place of the selection: line ends of any form
    // become CR LF, a TAB becomes blanks to the next tab stop (one blank
    // where no stop is left before the margin); with word wrap on it wraps
    // as typed text does. What does not fit is cut off, and the owner is
    // told once how much went in.
    void Paste(EditorBuffer& editor, std::string_view pasted, bool centre);

private:
    enum class WrapOutcome { Wrapped, NoBreak, NoRoom };
    WrapOutcome Wrap(EditorBuffer& editor, bool centre);
    bool TypePasted(EditorBuffer& editor, const std::string& piece, bool centre);
    void FindParagraphEnd(EditorBuffer& editor);
    bool JoinParagraphLines(EditorBuffer& editor, bool centre);
    int BlanksToNextStop(int column) const;
};

}  // namespace widgets
