#pragma once

#include <string_view>

#include "archive/ArchiveTypes.h"

namespace archive {

// The format of the file at `dosPath`, by the signature of its first bytes
// and, for LZH, which has no signature of its own, by its name alone: the
// path in capitals from its first "." must read ".LZH". None when the file
// cannot be opened, is empty, or matches no test.
ArchiveType DetectArchiveType(std::string_view dosPath);

}  // namespace archive
