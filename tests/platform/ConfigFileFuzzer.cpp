// Feeds arbitrary bytes to the settings file's parser: it either keeps
// settings that are known keys with values as the file holds them, in line
// order, or keeps none and names the file and a line that is there.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/ConfigFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const platform::ConfigFile config = platform::ParseConfig(text, "karvo.conf");
    std::size_t lines = 1;
    for (const char c : text)
        lines += c == '\n' ? 1 : 0;
    if (config.Failed()) {
        if (!config.Settings.empty() || config.Error.rfind("karvo.conf:", 0) != 0)
            std::abort();
        const std::size_t line = std::strtoul(config.Error.c_str() + 11, nullptr, 10);
        if (line < 1 || line > lines)
            std::abort();
        return 0;
    }
    std::size_t previous = 0;
    for (const platform::ConfigSetting& setting : config.Settings) {
        if (!platform::IsConfigKey(setting.Key) || setting.Value.empty() || setting.Line <= previous ||
            setting.Line > lines || setting.Value.find_first_of(std::string_view("\n\0", 2)) != std::string::npos ||
            text.find(setting.Value) == std::string_view::npos)
            std::abort();
        previous = setting.Line;
    }
    return 0;
}
