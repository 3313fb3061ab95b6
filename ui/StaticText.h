#pragma once

#include <string>
#include <vector>

#include "ui/View.h"

namespace ui {

// Fixed text in a dialog, word-wrapped to the view's width. "\n" or "\r"
// (or both together) break a line; a paragraph that begins with 0x03 is
// centred.
class StaticText : public View {
public:
    StaticText(const Rect& bounds, std::string text);

    void Draw() override;
    std::string_view GetPalette() const override;
    virtual std::string GetText() const { return Text; }

    std::string Text;
};

// One wrapped row of a static text.
struct TextRow {
    std::string Text;
    int Indent = 0;
    bool operator==(const TextRow&) const = default;
};

// The rows a text takes in the given width, at most maxRows of them.
std::vector<TextRow> WrapText(std::string_view text, int width, int maxRows);

}  // namespace ui
