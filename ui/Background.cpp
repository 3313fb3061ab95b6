#include "ui/Background.h"

#include "ui/Palette.h"

namespace ui {

Background::Background(const Rect& bounds, std::uint8_t pattern) : View(bounds), Pattern(pattern)
{
    SetGrowMode(grow::HiX | grow::HiY);
}

std::string_view Background::GetPalette() const
{
    return palette::Background;
}

void Background::Draw()
{
    for (int y = 0; y < Size().Y; ++y)
        WriteChar(0, y, Pattern, GetColor(1), Size().X);
}

}  // namespace ui
