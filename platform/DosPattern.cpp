#include "platform/DosPattern.h"

#include <vector>

#include "platform/AsciiText.h"

namespace platform {

namespace {

bool OnlyWildcardsAndDots(std::string_view rest)
{
    return rest.find_first_not_of("*?.") == std::string_view::npos;
}

}  // namespace

bool HasWildcards(std::string_view pattern)
{
    return pattern.find_first_of("*?") != std::string_view::npos;
}

bool MatchesDosPattern(std::string_view pattern, std::string_view name)
{
    // reachable[j]: the pattern read so far can match the first j name bytes.
    // Linear in pattern x name, so no pattern can make a scan slow.
    const std::size_t n = name.size();
    std::vector<char> reachable(n + 1, 0), next(n + 1, 0);
    reachable[0] = 1;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char p = pattern[i];
        std::fill(next.begin(), next.end(), 0);
        for (std::size_t j = 0; j <= n; ++j) {
            if (!reachable[j])
                continue;
            if (j == n) {
                if (OnlyWildcardsAndDots(pattern.substr(i)))
                    return true;
                continue;
            }
            if (p == '*') {
                for (std::size_t k = j; k <= n; ++k)
                    next[k] = 1;
                break;
            }
            if (p == '?') {
                next[j + 1] = 1;
                if (name[j] == '.')
                    next[j] = 1;
            } else if (UpperAscii(p) == UpperAscii(name[j])) {
                next[j + 1] = 1;
            }
        }
        reachable.swap(next);
    }
    return reachable[n] != 0;
}

}  // namespace platform
