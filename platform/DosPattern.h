#pragma once

#include <string_view>

namespace platform {

// True when `pattern` holds a DOS wildcard ('*' or '?').
bool HasWildcards(std::string_view pattern);

// DOS-style name matching, ignoring ASCII case. '*' matches any run of
// characters, '?' any one character, or none at the end of the name or
// before a dot ("FILE????.TXT" matches "FILE.TXT"). Where the name ends, the
// rest of the pattern may stand only of '*', '?' and '.', so "*.*" and "*"
// match every name, names without a dot too, and "README.*" matches "README".
bool MatchesDosPattern(std::string_view pattern, std::string_view name);

}  // namespace platform
