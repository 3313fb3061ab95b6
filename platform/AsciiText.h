#pragma once

#include <string>
#include <string_view>

// The small text helpers that every layer uses, in one place. Text is bytes
// in code page 437: only the ASCII letters and digits are ever classified or
// changed, so the accented letters and box characters stay as they are.
namespace platform {

constexpr bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

constexpr char UpperAscii(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

inline std::string UpperCaseAscii(std::string_view s)
{
    std::string result(s);
    for (char& c : result)
        c = UpperAscii(c);
    return result;
}

// Whether two names are the same without regard to the case of their
// ASCII letters (how DOS compares file names).
constexpr bool SameIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (UpperAscii(a[i]) != UpperAscii(b[i]))
            return false;
    return true;
}

// The last two decimal digits of `value`, with a leading zero ("07").
inline std::string TwoDigits(unsigned value)
{
    return {static_cast<char>('0' + value / 10 % 10), static_cast<char>('0' + value % 10)};
}

}  // namespace platform
