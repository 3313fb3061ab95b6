#include "app/Settings.h"

#include "platform/ConfigFile.h"
#include "platform/Environment.h"

namespace app {

StartSettings LoadSettings(std::string_view namedConfig)
{
    StartSettings settings;
    const std::string path =
        namedConfig.empty() ? platform::FindConfigFile(platform::GetEnv("XDG_CONFIG_HOME"), platform::GetEnv("HOME"))
                            : std::string(namedConfig);
    if (path.empty())
        return settings;
    const platform::ConfigFile config = platform::ReadConfigFile(path);
    settings.ConfigPath = path;
    if (config.Failed()) {
        settings.Error = config.Error;
        return settings;
    }
    settings.FromFile = platform::ApplyConfig(config);
    return settings;
}

std::string DescribeSettings(const StartSettings& settings)
{
    if (settings.ConfigPath.empty())
        return "Settings: from the environment; no karvo.conf was found";
    if (!settings.Error.empty())
        return "Settings: " + settings.ConfigPath + " cannot be used (" + settings.Error + ")";
    std::string text = "Settings: from the environment, else from " + settings.ConfigPath;
    if (settings.FromFile.empty())
        return text + " (the environment set all it holds)";
    text += " (which gave ";
    for (std::size_t i = 0; i < settings.FromFile.size(); ++i)
        text += (i > 0 ? ", " : "") + settings.FromFile[i];
    return text + ")";
}

std::string AboutSettingsLine(const StartSettings& settings, std::string_view home, std::size_t width)
{
    const std::string lead = "  Settings: ";
    if (settings.ConfigPath.empty())
        return lead + "environment only";
    std::string shown = settings.ConfigPath;
    while (home.size() > 1 && home.back() == '/')
        home.remove_suffix(1);
    if (!home.empty() && home != "/" && shown.size() > home.size() && shown.compare(0, home.size(), home) == 0 &&
        shown[home.size()] == '/')
        shown = "~" + shown.substr(home.size());
    // The usual file is known by its directory, which fits the box.
    const std::string usual = "/" + std::string(platform::ConfigFileName);
    if (shown.size() > usual.size() && shown.compare(shown.size() - usual.size(), usual.size(), usual) == 0)
        shown.resize(shown.size() - usual.size() + 1);
    if (lead.size() + shown.size() > width && width > lead.size() + 3)
        shown = "..." + shown.substr(shown.size() - (width - lead.size() - 3));
    return lead + shown;
}

}  // namespace app
