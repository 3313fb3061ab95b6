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
    // The copy as messages name it: beside the list in the list path's own
    // form ("C:\\FILES\\FILES.BBS.recover"), else its host path.
    std::string Shown;
    platform::ExtendedError Error;
    // Why the copy is not beside the list, when the list's directory would
    // not take it ("the directory /srv/bbs does not let user sysop create
    // files"); "" when it is there.
    std::string NotBeside;
};

// The name of the n-th recovery copy (n from 1) of a list file: the file's
// name followed by ".recover", then ".recover2", ".recover3" and so on.
std::string RecoveryName(std::string_view listFile, int n);

// The program's state directory: $XDG_STATE_HOME/karvo/ (an absolute value
// only), else $HOME/.local/state/karvo/, as a host path ending in "/"; ""
// when neither variable gives one.
std::string StateDirectory();

// The name of the n-th recovery copy of a list in the state directory,
// made from the list's absolute host path so that it tells which list it
// holds: its directories joined by "_" ("/srv/bbs/FILES.BBS" gives
// "srv_bbs_FILES.BBS.recover", then ".recover2" ...).
std::string StateRecoveryName(std::string_view absoluteHostPath, int n);

// Keeps unsaved lines when the program must end without a save: writes the
// store in FILES.BBS form to a new file beside the list, named after the
// list file as it stands on disk (RecoveryName); when the list's directory
// will not take it (not writable, a read-only mount, full), to the state
// directory (made as needed, readable by its owner only) under
// StateRecoveryName. An existing file, an older copy included, is never
// written over, and the list itself is not touched. A copy that fails on
// the way is removed.
RecoveryResult WriteRecoveryCopy(const LineStore& store, std::string_view listPath);

}  // namespace lists
