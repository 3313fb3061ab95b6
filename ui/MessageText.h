#pragma once

#include <string>
#include <string_view>

namespace ui {

// A message box formats its text ("%d", "%%"), so text that comes from
// outside (a path, a file name) has each "%" doubled before it goes in.
inline std::string EscapePercent(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        out.push_back(c);
        if (c == '%')
            out.push_back('%');
    }
    return out;
}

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
