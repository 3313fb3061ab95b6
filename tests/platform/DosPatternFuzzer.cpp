// Checks the DOS name matcher against a plain backtracking matcher of the
// same rules on arbitrary patterns and names.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/DosPattern.h"

namespace {

// Folds a to z only, so other bytes must match exactly whatever the locale.
char Upper(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool Reference(std::string_view p, std::string_view n)
{
    if (n.empty())
        return p.find_first_not_of("*?.") == std::string_view::npos;
    if (p.empty())
        return false;
    // The star either ends here or swallows one character and stays.
    if (p[0] == '*')
        return Reference(p.substr(1), n) || Reference(p, n.substr(1));
    if (p[0] == '?')
        return Reference(p.substr(1), n.substr(1)) || (n[0] == '.' && Reference(p.substr(1), n));
    return Upper(p[0]) == Upper(n[0]) && Reference(p.substr(1), n.substr(1));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Short inputs only: the reference is exponential.
    if (size < 1 || size > 24)
        return 0;
    // The first byte picks the split, from 0 to size - 1, so the pattern can be empty or take all
    // the remaining bytes.
    const std::size_t split = data[0] % size;
    const std::string_view all(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string_view pattern = all.substr(0, split > all.size() ? all.size() : split);
    const std::string_view name = all.substr(pattern.size());
    if (platform::MatchesDosPattern(pattern, name) != Reference(pattern, name))
        std::abort();
    if (!platform::MatchesDosPattern("*.*", name) || !platform::MatchesDosPattern("*", name))
        std::abort();
    return 0;
}
