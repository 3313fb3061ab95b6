#pragma once

#include <cstddef>

namespace platform {

// Writes all `count` bytes to `fd`, going on after short writes and
// interruptions; false (errno set) on the first real failure.
bool WriteAll(int fd, const void* data, std::size_t count);

}  // namespace platform
