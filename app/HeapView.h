#pragma once

#include <cstdint>
#include <functional>

#include "ui/View.h"

namespace app {

// The free-memory figure on the status line row, owned by the application.
// Update is called from the idle hook with the clock's second: the figure is
// worked out once a second at most, and not while the gadget is hidden, and
// the view redraws only when the figure changed.
class HeapView : public ui::View {
public:
    HeapView(const ui::Rect& bounds, std::function<std::uint32_t()> freeMemory);

    void Draw() override;
    void Update(int second);

    std::int32_t LastShown = -1;
    int LastSecond = -1;  // the second of the clock when the figure was last worked out
    int Draws = 0;

private:
    std::function<std::uint32_t()> FreeMemory;
};

}  // namespace app
