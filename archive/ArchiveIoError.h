#pragma once

#include <stdexcept>
#include <string>

#include "platform/ExtendedError.h"

namespace archive {

// Thrown when the operating system reports a fault while an archive, the
// control file or the KARVO.ARC list is read or written (not the end of a
// file, which every reader takes as the end of its listing). The program's
// top level turns it into the run-time error report; the extended error of
// the failing call is captured when the error is raised, before anything
// else can overwrite it.
class ArchiveIoError : public std::runtime_error {
public:
    explicit ArchiveIoError(const std::string& what) : std::runtime_error(what), Cause(platform::LastExtendedError()) {}

    const platform::ExtendedError& Error() const { return Cause; }

private:
    platform::ExtendedError Cause;
};

}  // namespace archive
