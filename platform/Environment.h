#pragma once

#include <string>
#include <string_view>

namespace platform {

// The value of an environment variable; "" when it is unset.
std::string GetEnv(std::string_view name);
// The host path of the running executable; "" when the system cannot tell.
std::string ProgramPath();
// The directory of the running executable, ending with "/"; "" when unknown.
std::string ProgramDirectory();

}  // namespace platform
