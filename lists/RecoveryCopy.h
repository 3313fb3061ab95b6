#pragma once

#include <string>
#include <string_view>

#include "lists/LineStore.h"
#include "platform/ExtendedError.h"

namespace lists {

// What became of a recovery copy: the host path it was written to, or the
// error that stopped it.
struct RecoveryResult {
    bool Written = false;
    std::string Path;
    platform::ExtendedError Error;
};

// The name of the n-th recovery copy (n from 1) of a list file: the file's
// name followed by ".recover", then ".recover2", ".recover3" and so on.
std::string RecoveryName(std::string_view listFile, int n);

// Keeps unsaved lines when the program must end without a save: writes the
// store in FILES.BBS form to a new file beside the list, named after the
// list file as it stands on disk (RecoveryName). An existing file, an
// older copy included, is never written over, and the list itself is not
// touched. A copy that fails on the way is removed.
RecoveryResult WriteRecoveryCopy(const LineStore& store, std::string_view listPath);

}  // namespace lists
