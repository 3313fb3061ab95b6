/*
 * Works out window rectangles for a grid or a cascade without touching any window. TileRects gets
 * a column count from MostEqualDivisors, shares the windows out over the columns and takes each
 * edge from DividerAt. Both layouts give all the rectangles or none.
 */
#include "ui/Tiling.h"

#include <cmath>

namespace ui {

namespace {

int IntSqrt(int n)
{
    int i = static_cast<int>(std::sqrt(static_cast<double>(n)));
    // Corrects a floating-point root that came out one too high or too low.
    while (i * i > n)
        --i;
    while ((i + 1) * (i + 1) <= n)
        ++i;
    return i;
}

// Columns and rows for n cells: the most equal pair of divisors, with the
// extra rows going down rather than across (two windows lie one above the
// other).
void MostEqualDivisors(int n, int& columns, int& rows)
{
    int i = IntSqrt(n);
    if (n % i != 0 && n % (i + 1) == 0)
        ++i;
    // The larger number becomes the rows: for 6 the root is 2, 6 / 2 = 3 is larger, and the result
    // is 2 columns of 3. For 5 it gives 2 by 2, one cell short, which TileRects makes up.
    if (i < n / i)
        i = n / i;
    columns = n / i;
    rows = i;
}

int DividerAt(int lo, int hi, int parts, int index)
{
    // Neighbours work out their shared edge with the same sum, so they meet without a gap. A width
    // of 80 in 3 parts is divided at 0, 26, 53 and 80.
    return lo + static_cast<int>(static_cast<long long>(hi - lo) * index / parts);
}

}  // namespace

std::vector<Rect> TileRects(int count, const Rect& area, Point minSize)
{
    std::vector<Rect> rects;
    if (count <= 0)
        return rects;
    int columns = 0;
    int rows = 0;
    MostEqualDivisors(count, columns, rows);
    rows = count / columns;
    const int leftOver = count % columns;
    // Measured on the fullest columns, whose windows are the lowest.
    if (area.Width() / columns < minSize.X || area.Height() / (rows + (leftOver > 0 ? 1 : 0)) < minSize.Y)
        return rects;
    // The first columns hold `rows` windows, the last `leftOver` columns one more.
    const int plain = (columns - leftOver) * rows;
    for (int pos = 0; pos < count; ++pos) {
        int x = 0;
        int y = 0;
        int rowsHere = rows;
        if (pos < plain) {
            x = pos / rows;
            y = pos % rows;
        } else {
            rowsHere = rows + 1;
            x = (pos - plain) / rowsHere + (columns - leftOver);
            y = (pos - plain) % rowsHere;
        }
        rects.emplace_back(DividerAt(area.A.X, area.B.X, columns, x), DividerAt(area.A.Y, area.B.Y, rowsHere, y),
                           DividerAt(area.A.X, area.B.X, columns, x + 1),
                           DividerAt(area.A.Y, area.B.Y, rowsHere, y + 1));
    }
    return rects;
}

std::vector<Rect> CascadeRects(int count, const Rect& area, Point minSize)
{
    std::vector<Rect> rects;
    if (count <= 0)
        return rects;
    // The first window is the smallest, so testing it covers the others.
    if (minSize.X > area.Width() - (count - 1) || minSize.Y > area.Height() - (count - 1))
        return rects;
    for (int i = 0; i < count; ++i) {
        // Three windows start 2, 1 and 0 cells in, and all share the bottom right corner.
        const int offset = count - 1 - i;
        rects.emplace_back(area.A.X + offset, area.A.Y + offset, area.B.X, area.B.Y);
    }
    return rects;
}

}  // namespace ui
