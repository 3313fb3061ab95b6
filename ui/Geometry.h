#pragma once

#include <algorithm>

namespace ui {

// A cell position: X is the column, Y the row, both counted from 0.
struct Point {
    int X = 0;
    int Y = 0;
    bool operator==(const Point&) const = default;
    Point operator+(const Point& other) const { return {X + other.X, Y + other.Y}; }
    Point operator-(const Point& other) const { return {X - other.X, Y - other.Y}; }
};

// A rectangle from A (top-left, inside) to B (bottom-right, outside): the
// rectangle 3,2 to 43,12 is 40 columns wide and 10 rows high.
struct Rect {
    Point A;
    Point B;

    Rect() = default;
    Rect(int ax, int ay, int bx, int by) : A{ax, ay}, B{bx, by} {}
    Rect(Point a, Point b) : A(a), B(b) {}
    bool operator==(const Rect&) const = default;

    int Width() const { return B.X - A.X; }
    int Height() const { return B.Y - A.Y; }
    Point Size() const { return {Width(), Height()}; }
    bool IsEmpty() const { return A.X >= B.X || A.Y >= B.Y; }
    bool Contains(Point p) const { return p.X >= A.X && p.X < B.X && p.Y >= A.Y && p.Y < B.Y; }

    Rect& Move(int dx, int dy)
    {
        A.X += dx;
        A.Y += dy;
        B.X += dx;
        B.Y += dy;
        return *this;
    }
    Rect& Grow(int dx, int dy)
    {
        A.X -= dx;
        A.Y -= dy;
        B.X += dx;
        B.Y += dy;
        return *this;
    }
    Rect& Intersect(const Rect& r)
    {
        A.X = std::max(A.X, r.A.X);
        A.Y = std::max(A.Y, r.A.Y);
        B.X = std::min(B.X, r.B.X);
        B.Y = std::min(B.Y, r.B.Y);
        return *this;
    }
    Rect& Union(const Rect& r)
    {
        A.X = std::min(A.X, r.A.X);
        A.Y = std::min(A.Y, r.A.Y);
        B.X = std::max(B.X, r.B.X);
        B.Y = std::max(B.Y, r.B.Y);
        return *this;
    }
};

}  // namespace ui
