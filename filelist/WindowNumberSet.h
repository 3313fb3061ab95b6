#pragma once

#include <array>
#include <cstddef>

namespace filelist {

class ListTarget;

// The open list windows by their numbers, 0 to 255: a window takes the
// lowest free number from 1 on (255 when 1 to 254 are taken) at its
// construction and gives it back when it closes or is destroyed. Whoever
// needs a window by its number (the Window List, Move to other window)
// finds it here.
class WindowNumberSet {
public:
    static constexpr int Last = 255;

    int Take(ListTarget& window)
    {
        int n = 1;
        while (n < Last && Windows[Index(n)] != nullptr)
            ++n;
        Windows[Index(n)] = &window;
        return n;
    }
    void Release(int n)
    {
        if (n >= 0 && n <= Last)
            Windows[Index(n)] = nullptr;
    }
    bool Contains(int n) const { return WindowAt(n) != nullptr; }
    // The window of that number, or none.
    ListTarget* WindowAt(int n) const { return n >= 0 && n <= Last ? Windows[Index(n)] : nullptr; }

private:
    static std::size_t Index(int n) { return static_cast<std::size_t>(n); }

    std::array<ListTarget*, Last + 1> Windows{};
};

}  // namespace filelist
