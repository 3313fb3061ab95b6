#include "lists/RecoveryCopy.h"

#include <filesystem>
#include <functional>
#include <optional>

#include "lists/ListWriter.h"
#include "platform/DosPath.h"
#include "platform/Environment.h"
#include "platform/Files.h"
#include "platform/HostPathResolver.h"
#include "platform/TextWriter.h"

namespace lists {

namespace {

// Enough for every hangup a list could live through; past it, something
// else is wrong with the directory.
constexpr int MaxCopies = 999;

// A name of the state directory stays well inside what a file system takes
// for one name (255 bytes), ".recover999" included.
constexpr std::size_t MaxStateName = 200;

// Writes the store to the first of the names that is free.
RecoveryResult WriteFirstFree(const LineStore& store, const std::function<std::string(int)>& candidate)
{
    RecoveryResult result;
    for (int n = 1; n <= MaxCopies; ++n) {
        const std::string path = candidate(n);
        std::optional<platform::TextWriter> writer = platform::TextWriter::CreateNew(path);
        if (!writer) {
            if (platform::LastExtendedError().Code == platform::dosError::FileExists)
                continue;
            result.Error = platform::LastExtendedError();
            return result;
        }
        if (!WriteListLines(store, *writer)) {
            result.Error = platform::LastExtendedError();
            platform::EraseFile(path);
            return result;
        }
        result.Written = true;
        result.Path = path;
        return result;
    }
    result.Error = platform::ExtendedErrorForCode(platform::dosError::FileExists);
    return result;
}

std::string AbsoluteHostPath(const std::string& hostPath)
{
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(hostPath, error);
    return error ? hostPath : absolute.lexically_normal().string();
}

}  // namespace

std::string RecoveryName(std::string_view listFile, int n)
{
    std::string name = std::string(listFile) + ".recover";
    if (n > 1)
        name += std::to_string(n);
    return name;
}

std::string StateDirectory()
{
    const std::string state = platform::GetEnv("XDG_STATE_HOME");
    if (!state.empty() && state.front() == '/')
        return state + (state.back() == '/' ? "" : "/") + "karvo/";
    const std::string home = platform::GetEnv("HOME");
    if (home.empty())
        return "";
    return home + (home.back() == '/' ? "" : "/") + ".local/state/karvo/";
}

std::string StateRecoveryName(std::string_view absoluteHostPath, int n)
{
    std::string name;
    for (const char c : absoluteHostPath) {
        if (c != '/')
            name += c;
        else if (!name.empty() && name.back() != '_')
            name += '_';
    }
    if (name.size() > MaxStateName)
        name.erase(0, name.size() - MaxStateName);
    return RecoveryName(name, n);
}

RecoveryResult WriteRecoveryCopy(const LineStore& store, std::string_view listPath)
{
    // The host path carries the list's name as it stands on disk.
    const std::optional<std::string> host = platform::ToHostPath(listPath);
    if (!host) {
        RecoveryResult result;
        result.Error = platform::LastExtendedError();
        return result;
    }
    RecoveryResult beside = WriteFirstFree(store, [&](int n) { return RecoveryName(*host, n); });
    if (beside.Written) {
        const std::size_t cut = listPath.find_last_of("\\/:");
        beside.Shown = std::string(listPath.substr(0, cut == std::string_view::npos ? 0 : cut + 1)) +
                       platform::HostNameOf(beside.Path);
    }
    if (beside.Written || beside.Error.Code == platform::dosError::FileExists)
        return beside;
    const std::string why = platform::LastErrorText();
    const std::string refusal = platform::DirectoryRefusesNewFiles(*host);
    const std::string notBeside = refusal.empty() ? "the list's directory could not take it (" + why + ")" : refusal;
    const std::string state = StateDirectory();
    if (state.empty() || !platform::MakePrivateDirectories(state.substr(0, state.size() - 1))) {
        beside.NotBeside = notBeside;
        return beside;
    }
    const std::string absolute = AbsoluteHostPath(*host);
    RecoveryResult kept = WriteFirstFree(store, [&](int n) { return state + StateRecoveryName(absolute, n); });
    kept.Shown = kept.Path;
    kept.NotBeside = notBeside;
    return kept;
}

}  // namespace lists
