#include "lists/RecoveryCopy.h"

#include <optional>

#include "lists/ListWriter.h"
#include "platform/DosPath.h"
#include "platform/Files.h"
#include "platform/TextWriter.h"

namespace lists {

namespace {

// Enough for every hangup a list could live through; past it, something
// else is wrong with the directory.
constexpr int MaxCopies = 999;

}  // namespace

std::string RecoveryName(std::string_view listFile, int n)
{
    std::string name = std::string(listFile) + ".recover";
    if (n > 1)
        name += std::to_string(n);
    return name;
}

RecoveryResult WriteRecoveryCopy(const LineStore& store, std::string_view listPath)
{
    RecoveryResult result;
    // The host path carries the list's name as it stands on disk.
    const std::optional<std::string> host = platform::ToHostPath(listPath);
    if (!host) {
        result.Error = platform::LastExtendedError();
        return result;
    }
    for (int n = 1; n <= MaxCopies; ++n) {
        const std::string candidate = RecoveryName(*host, n);
        std::optional<platform::TextWriter> writer = platform::TextWriter::CreateNew(candidate);
        if (!writer) {
            if (platform::LastExtendedError().Code == platform::dosError::FileExists)
                continue;
            result.Error = platform::LastExtendedError();
            return result;
        }
        if (!WriteListLines(store, *writer)) {
            result.Error = platform::LastExtendedError();
            platform::EraseFile(candidate);
            return result;
        }
        result.Written = true;
        result.Path = candidate;
        return result;
    }
    result.Error = platform::ExtendedErrorForCode(platform::dosError::FileExists);
    return result;
}

}  // namespace lists
