#include "app/HeapView.h"

#include <algorithm>
#include <string>
#include <utility>

namespace app {

namespace {
constexpr std::uint8_t HeapAttr = 0x70;  // the colour of normal menu-bar and status-line text
}

HeapView::HeapView(const ui::Rect& bounds, std::function<std::uint32_t()> freeMemory)
    : ui::View(bounds), FreeMemory(std::move(freeMemory))
{
    // The cap keeps the figure within nine digits and a signed 32-bit value: 3000000000 becomes
    // 999999999. FreeMemory is called right here, so it must not be empty.
    LastShown = static_cast<std::int32_t>(std::min<std::uint32_t>(FreeMemory(), 999999999));
}

void HeapView::Draw()
{
    ++Draws;
    std::string text = std::to_string(LastShown);
    if (static_cast<int>(text.size()) < Size().X)
        text.insert(0, static_cast<std::size_t>(Size().X) - text.size(), ' ');
    WriteText(0, 0, text.substr(text.size() - static_cast<std::size_t>(Size().X)), HeapAttr);
}

void HeapView::Update(int second)
{
    // Working the figure out walks the heap's free lists.
    if (second == LastSecond || !Exposed())
        return;
    LastSecond = second;
    const auto now = static_cast<std::int32_t>(std::min<std::uint32_t>(FreeMemory(), 999999999));
    if (now != LastShown) {
        LastShown = now;
        DrawView();
    }
}

}  // namespace app
