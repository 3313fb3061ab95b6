#pragma once

#include <string>
#include <string_view>

namespace ui {

// A count written with a comma between groups of three digits ("12,345"),
// so that the sizes of large lists read at a glance.
inline std::string GroupDigits(unsigned long long value)
{
    std::string digits = std::to_string(value);
    for (std::size_t at = digits.size(); at > 3; at -= 3)
        digits.insert(at - 3, 1, ',');
    return digits;
}

}  // namespace ui
