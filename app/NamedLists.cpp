#include "app/NamedLists.h"

#include <optional>

#include "platform/ExtendedError.h"
#include "platform/Files.h"
#include "platform/TextReader.h"

namespace app {

namespace {

// Why the list cannot be read, or nothing when it can.
std::optional<std::string> WhyNotReadable(const std::string& path)
{
    const platform::FileStatus status = platform::StatusOf(path);
    if (status.Kind != platform::FileKind::Regular && status.Kind != platform::FileKind::Missing)
        return "it " + platform::NotPlainFileReason(status);
    if (platform::TextReader::Open(path))
        return std::nullopt;
    return std::string(platform::LastErrorText());
}

}  // namespace

NamedLists CheckNamedLists(const std::vector<std::string>& paths)
{
    NamedLists lists;
    for (const std::string& path : paths) {
        if (std::optional<std::string> reason = WhyNotReadable(path))
            lists.Unopenable.push_back({path, std::move(*reason)});
        else
            lists.Openable.push_back(path);
    }
    return lists;
}

std::vector<std::string> UnopenableLines(const std::vector<UnopenableList>& lists)
{
    std::vector<std::string> lines;
    lines.reserve(lists.size());
    for (const UnopenableList& list : lists)
        lines.push_back(list.Path + ": " + list.Reason);
    return lines;
}

}  // namespace app
