#include "archive/ControlFileLocation.h"

#include "archive/ControlFile.h"
#include "platform/Files.h"

namespace archive {

namespace {

std::string WithSeparator(std::string_view directory)
{
    std::string result(directory);
    // An empty directory stays empty instead of becoming "/", the root; Holds relies on this to
    // pass over a candidate that is not set.
    if (!result.empty() && result.back() != '/')
        result += '/';
    return result;
}

bool Holds(const std::string& directory)
{
    return !directory.empty() && platform::FileExistsPlain(directory + std::string(ControlFileName));
}

}  // namespace

ControlFileLocation FindControlFile(std::string_view programDirectory, std::string_view xdgConfigHome,
                                    std::string_view home, std::string_view installedDefault, std::string_view named)
{
    if (!named.empty()) {
        const std::size_t slash = named.find_last_of("/\\");
        if (slash == std::string_view::npos)
            return {"./", ControlFilePlace::Named, std::string(named)};
        return {std::string(named.substr(0, slash + 1)), ControlFilePlace::Named, std::string(named.substr(slash + 1))};
    }
    const std::string program = WithSeparator(programDirectory);
    if (Holds(program))
        return {program, ControlFilePlace::BesideProgram};
    // An empty or relative XDG_CONFIG_HOME is to be ignored, as the base
    // directory rules say.
    std::string config;
    if (!xdgConfigHome.empty() && xdgConfigHome.front() == '/')
        config = WithSeparator(xdgConfigHome) + "karvo/";
    else if (!home.empty())
        config = WithSeparator(home) + ".config/karvo/";
    if (Holds(config))
        return {config, ControlFilePlace::UserConfig};
    std::string installed = WithSeparator(installedDefault);
    if (!installed.empty() && installed.front() != '/')
        installed = program + installed;
    if (Holds(installed))
        return {installed, ControlFilePlace::InstalledDefault};
    return {program, ControlFilePlace::NotFound};
}

}  // namespace archive
