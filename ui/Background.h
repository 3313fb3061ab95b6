#pragma once

#include <cstdint>

#include "ui/View.h"

namespace ui {

// The desktop's pattern behind every window. Owned by the desktop.
class Background : public View {
public:
    Background(const Rect& bounds, std::uint8_t pattern);

    void Draw() override;
    std::string_view GetPalette() const override;

    std::uint8_t Pattern;
};

}  // namespace ui
