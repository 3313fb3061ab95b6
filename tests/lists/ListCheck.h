#pragma once

#include <optional>
#include <string>
#include <vector>

namespace karvotest {

// The lines of a list file as the reader sees them: they end at CR LF, LF
// or CR, and Ctrl-Z ends the file.
inline std::vector<std::string> SplitListLines(const std::string& bytes)
{
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\x1A')
            break;
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
            lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

inline std::string WithoutBlanks(const std::string& text)
{
    std::string kept;
    for (char c : text)
        if (c != ' ')
            kept += c;
    return kept;
}

// Whether every byte of `wanted` appears in `text`, in order.
inline bool IsSubsequence(const std::string& wanted, const std::string& text)
{
    std::size_t at = 0;
    for (char c : text)
        if (at < wanted.size() && c == wanted[at])
            ++at;
    return at == wanted.size();
}

// The first original line whose non-blank bytes are not found, in order, in
// one line of the saved list (the saved lines taken in order), or nothing.
// A save may add blanks, counters and "+" signs but must drop nothing.
inline std::optional<std::string> FirstLostLine(const std::string& original, const std::string& saved)
{
    const std::vector<std::string> before = SplitListLines(original);
    std::vector<std::string> after = SplitListLines(saved);
    for (std::string& line : after)
        line = WithoutBlanks(line);
    std::size_t at = 0;
    for (const std::string& line : before) {
        const std::string wanted = WithoutBlanks(line);
        if (wanted.empty())
            continue;
        while (at < after.size() && !IsSubsequence(wanted, after[at]))
            ++at;
        if (at == after.size())
            return line;
        ++at;
    }
    return std::nullopt;
}

}  // namespace karvotest
