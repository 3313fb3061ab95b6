#include "platform/Memory.h"

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define KARVO_ASAN_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KARVO_ASAN_HEAP 1
#endif
#endif

#if defined(KARVO_ASAN_HEAP)
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace platform {

namespace {

constexpr std::uint64_t MaxFigure = 999'999'999;

std::uint64_t Budget()
{
    const long pages = ::sysconf(_SC_AVPHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0)
        return MaxFigure;
    return std::min<std::uint64_t>(static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize), MaxFigure);
}

std::uint64_t HeapInUse()
{
#if defined(KARVO_ASAN_HEAP)
    // The sanitizer's allocator replaces malloc, so mallinfo2 would see none
    // of the program's blocks.
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = ::mallinfo2();
    return static_cast<std::uint64_t>(info.uordblks) + static_cast<std::uint64_t>(info.hblkhd);
#endif
}

}  // namespace

std::uint32_t FreeMemory()
{
    // Fixed at the first call, so that the figure moves only with the
    // program's own heap and not with what other processes do.
    static const std::uint64_t budget = Budget();
    const std::uint64_t used = HeapInUse();
    return static_cast<std::uint32_t>(used >= budget ? 0 : budget - used);
}

}  // namespace platform
