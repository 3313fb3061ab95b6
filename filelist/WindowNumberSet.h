#pragma once

#include <bitset>

namespace filelist {

// The numbers 0 to 255 of the open list windows. A window takes the lowest
// free number from 1 on (255 when 1 to 254 are taken) and gives it back
// when it is destroyed.
class WindowNumberSet {
public:
    int Take()
    {
        int n = 1;
        while (n < 255 && Numbers.test(static_cast<std::size_t>(n)))
            ++n;
        Numbers.set(static_cast<std::size_t>(n));
        return n;
    }
    void Release(int n)
    {
        if (n >= 0 && n <= 255)
            Numbers.reset(static_cast<std::size_t>(n));
    }
    bool Contains(int n) const { return n >= 0 && n <= 255 && Numbers.test(static_cast<std::size_t>(n)); }
    void Clear() { Numbers.reset(); }

private:
    std::bitset<256> Numbers;
};

}  // namespace filelist
