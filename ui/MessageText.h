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

}  // namespace ui
