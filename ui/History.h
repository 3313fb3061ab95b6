#pragma once

#include <cstdint>
#include <string>

#include "ui/HistoryStore.h"
#include "ui/View.h"

namespace ui {

class InputLine;

// The "▐↓▌" icon beside an input line (its link), owned by the same
// dialog. A click, or Down in the linked line, opens the list of texts
// entered there before; choosing one fills the line. The line's text is
// recorded in the program's history store when the dialog ends with a
// button other than Cancel (the cmRecordHistory broadcast).
class History : public View {
public:
    History(const Rect& bounds, InputLine* link, std::uint16_t historyId);

    void Draw() override;
    std::string_view GetPalette() const override;
    void HandleEvent(Event& event) override;

    // Opens the list of earlier texts below the line; gives true when one
    // was chosen (the line then holds it).
    bool OpenList();
    void RecordHistory();

    InputLine* Link;
    std::uint16_t HistoryId;
};

}  // namespace ui
