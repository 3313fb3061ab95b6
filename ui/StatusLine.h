#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/View.h"

namespace ui {

// One status line entry: "~Alt-X~ Exit" shows Alt-X in the shortcut colour.
// An item with an empty text is a key binding only.
struct StatusItem {
    std::string Text;
    std::uint16_t KeyCode = 0;
    std::uint16_t Command = 0;
};

// The items shown while the focused view's help context lies in Min..Max.
struct StatusDef {
    std::uint16_t Min = 0;
    std::uint16_t Max = 0xFFFF;
    std::vector<StatusItem> Items;
};

// The bottom row: its items' keys and clicks become their commands. The
// program shows it every key and mouse press first (also while a dialog
// runs), so a status key works everywhere. Owned by the program.
class StatusLine : public View {
public:
    StatusLine(const Rect& bounds, std::vector<StatusDef> defs);

    void Draw() override;
    void HandleEvent(Event& event) override;
    std::string_view GetPalette() const override;

    // Redraws when the focused view's help context chose other items.
    void Update();
    // The items for the help context of the focused view.
    const std::vector<StatusItem>* CurrentItems() const;
    // The item at a screen position, or none.
    const StatusItem* ItemAt(Point global) const;

    std::vector<StatusDef> Defs;

private:
    std::uint16_t FocusedHelpCtx() const;
    void TrackClick(Event& event);

    const StatusItem* Pressed = nullptr;
    const StatusDef* Shown = nullptr;
};

}  // namespace ui
