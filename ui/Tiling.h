#pragma once

#include <vector>

#include "ui/Geometry.h"

namespace ui {

// The rectangles for n windows tiled in an area: a grid as square as the
// count allows, filled column by column from the top left; when the count
// does not fill the grid, the last columns take one row more. Empty when
// the area is too small for cells of at least minSize.
std::vector<Rect> TileRects(int count, const Rect& area, Point minSize);

// The rectangles for n windows cascaded in an area: the first one is moved
// furthest in (count - 1 columns and rows), the last one covers the area.
// Empty when the area is too small for windows of at least minSize.
std::vector<Rect> CascadeRects(int count, const Rect& area, Point minSize);

}  // namespace ui
