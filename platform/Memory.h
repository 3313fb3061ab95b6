#pragma once

#include <cstdint>

namespace platform {

// The free memory figure the program shows: a fixed budget (the physical
// memory available when first asked, at most 999999999 bytes) less what the
// heap holds now. It has at most 9 digits, falls as the program allocates
// and rises as it frees; it is 0 when the heap has outgrown the budget.
std::uint32_t FreeMemory();

}  // namespace platform
