#include "platform/ConfigFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "platform/Environment.h"

namespace platform {

namespace {

constexpr std::array<std::string_view, 5> PlainKeys = {"PB", "KARVO_EXTRACT", "KARVO_CTL", "KARVO_REPORT_CHARSET",
                                                       "COMSPEC"};
constexpr std::string_view DrivePrefix = "KARVO_DRIVE_";
// A settings file is a few lines; a big file is some other file.
constexpr std::size_t MaxConfigSize = 64 * 1024;

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

struct Parsed {
    std::string Value;
    std::string Problem;
};

// The value after "=": in double quotes, or up to a "#" that follows a blank.
Parsed ParseValue(std::string_view text)
{
    text = Trim(text);
    if (!text.empty() && text.front() == '"') {
        const std::size_t close = text.find('"', 1);
        if (close == std::string_view::npos)
            return {{}, "the value's closing quote is missing"};
        const std::string_view rest = Trim(text.substr(close + 1));
        if (!rest.empty() && rest.front() != '#')
            return {{}, "text follows the quoted value"};
        return {std::string(text.substr(1, close - 1)), {}};
    }
    // The "=" and the blanks after it stand before the value.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '#' && (i == 0 || text[i - 1] == ' ' || text[i - 1] == '\t')) {
            text = Trim(text.substr(0, i));
            break;
        }
    }
    return {std::string(text), {}};
}

std::string KeyProblem(std::string_view key)
{
    if (key.empty())
        return "a setting has no name before its \"=\"";
    if (IsConfigKey(key))
        return {};
    if (key.substr(0, DrivePrefix.size()) == DrivePrefix)
        return "\"" + std::string(key) + "\" names no drive: write KARVO_DRIVE_ and one capital letter A to Z";
    return "unknown setting \"" + std::string(key) +
           "\" (known: PB, KARVO_DRIVE_A to KARVO_DRIVE_Z, KARVO_EXTRACT, KARVO_CTL, KARVO_REPORT_CHARSET, COMSPEC)";
}

// The problem of one line, or the setting it makes (nothing for a line
// without one).
std::string ParseLine(std::string_view line, std::size_t number, std::optional<ConfigSetting>& setting)
{
    setting.reset();
    const std::string_view text = Trim(line);
    if (text.empty() || text.front() == '#')
        return {};
    if (text.find('\0') != std::string_view::npos)
        return "the line holds a NUL byte";
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos)
        return "\"" + std::string(text) + "\" is no setting of the form KEY = value";
    const std::string_view key = Trim(text.substr(0, equals));
    if (std::string problem = KeyProblem(key); !problem.empty())
        return problem;
    Parsed value = ParseValue(text.substr(equals + 1));
    if (!value.Problem.empty())
        return value.Problem;
    if (value.Value.empty())
        return std::string(key) + " has no value";
    setting = ConfigSetting{std::string(key), std::move(value.Value), number};
    return {};
}

std::string Failure(std::string_view path, std::string_view why)
{
    return std::string(path) + ": " + std::string(why);
}

}  // namespace

bool IsConfigKey(std::string_view key)
{
    for (const std::string_view plain : PlainKeys) {
        if (key == plain)
            return true;
    }
    return key.size() == DrivePrefix.size() + 1 && key.substr(0, DrivePrefix.size()) == DrivePrefix &&
           key.back() >= 'A' && key.back() <= 'Z';
}

ConfigFile ParseConfig(std::string_view text, std::string_view path)
{
    ConfigFile config;
    config.Path = std::string(path);
    std::size_t number = 0;
    while (!text.empty()) {
        ++number;
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        std::optional<ConfigSetting> setting;
        std::string problem = ParseLine(line, number, setting);
        if (problem.empty() && setting) {
            for (const ConfigSetting& earlier : config.Settings) {
                if (earlier.Key == setting->Key)
                    problem = setting->Key + " is set twice (first on line " + std::to_string(earlier.Line) + ")";
            }
        }
        if (!problem.empty()) {
            config.Settings.clear();
            config.Error = Failure(std::string(path) + ":" + std::to_string(number), problem);
            return config;
        }
        if (setting)
            config.Settings.push_back(std::move(*setting));
    }
    return config;
}

ConfigFile ReadConfigFile(const std::string& path)
{
    ConfigFile failed;
    failed.Path = path;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        failed.Error = Failure(path, std::strerror(errno));
        return failed;
    }
    std::string text;
    struct stat status {};
    std::string problem;
    if (::fstat(fd, &status) != 0)
        problem = std::strerror(errno);
    else if (!S_ISREG(status.st_mode))
        problem = "is no regular file";
    else if (static_cast<std::uint64_t>(status.st_size) > MaxConfigSize)
        problem = "is too big for a settings file";
    char buffer[4096];
    while (problem.empty()) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            problem = std::strerror(errno);
        else if (got == 0)
            break;
        else if (text.size() + static_cast<std::size_t>(got) > MaxConfigSize)
            problem = "is too big for a settings file";
        else
            text.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    if (!problem.empty()) {
        failed.Error = Failure(path, problem);
        return failed;
    }
    return ParseConfig(text, path);
}

std::string FindConfigFile(std::string_view xdgConfigHome, std::string_view home, std::string_view systemDirectory)
{
    const auto withSeparator = [](std::string_view directory) {
        std::string result(directory);
        if (!result.empty() && result.back() != '/')
            result += '/';
        return result;
    };
    // An empty or relative XDG_CONFIG_HOME is to be ignored, as the base
    // directory rules say.
    std::string user;
    if (!xdgConfigHome.empty() && xdgConfigHome.front() == '/')
        user = withSeparator(xdgConfigHome) + "karvo/";
    else if (!home.empty())
        user = withSeparator(home) + ".config/karvo/";
    for (const std::string& directory : {user, withSeparator(systemDirectory)}) {
        if (directory.empty())
            continue;
        const std::string path = directory + std::string(ConfigFileName);
        struct stat status {};
        // Whatever stands there is the file meant: one that cannot be read
        // is reported, never passed over for the next. A directory that
        // cannot be searched (a HOME of another user) holds none we know of.
        if (::stat(path.c_str(), &status) == 0)
            return path;
    }
    return {};
}

std::vector<std::string> ApplyConfig(const ConfigFile& config)
{
    std::vector<std::string> taken;
    for (const ConfigSetting& setting : config.Settings) {
        if (!GetEnv(setting.Key).empty())
            continue;
        if (::setenv(setting.Key.c_str(), setting.Value.c_str(), 1) == 0)
            taken.push_back(setting.Key);
    }
    return taken;
}

}  // namespace platform
