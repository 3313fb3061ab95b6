#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace karvotest {

// The lines of a list file as the reader sees them: they end at CR LF, LF
// or CR, and Ctrl-Z ends the file. The views point into `bytes`.
inline std::vector<std::string_view> ListLineViews(std::string_view bytes)
{
    if (const std::size_t z = bytes.find('\x1A'); z != std::string_view::npos)
        bytes = bytes.substr(0, z);
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c != '\r' && c != '\n')
            continue;
        lines.push_back(bytes.substr(start, i - start));
        if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < bytes.size())
        lines.push_back(bytes.substr(start));
    return lines;
}

inline std::vector<std::string> SplitListLines(const std::string& bytes)
{
    const std::vector<std::string_view> views = ListLineViews(bytes);
    return {views.begin(), views.end()};
}

// Whether every non-blank byte of `wanted` appears in `text`, in order (a
// blank of `text` never matches one, so blanks there are passed over).
inline bool IsSubsequenceIgnoringBlanks(std::string_view wanted, std::string_view text)
{
    std::size_t at = 0;
    const auto skipBlanks = [&] {
        while (at < wanted.size() && wanted[at] == ' ')
            ++at;
    };
    skipBlanks();
    for (char c : text) {
        if (at == wanted.size())
            break;
        if (c == wanted[at]) {
            ++at;
            skipBlanks();
        }
    }
    return at == wanted.size();
}

// The first original line whose non-blank bytes are not found, in order, in
// one line of the saved list (the saved lines taken in order), or nothing.
// A save may add blanks, counters and "+" signs but must drop nothing.
inline std::optional<std::string> FirstLostLine(const std::string& original, const std::string& saved)
{
    const std::vector<std::string_view> before = ListLineViews(original);
    const std::vector<std::string_view> after = ListLineViews(saved);
    std::size_t at = 0;
    for (const std::string_view line : before) {
        if (line.find_first_not_of(' ') == std::string_view::npos)
            continue;
        while (at < after.size() && !IsSubsequenceIgnoringBlanks(line, after[at]))
            ++at;
        if (at == after.size())
            return std::string(line);
        ++at;
    }
    return std::nullopt;
}

}  // namespace karvotest
