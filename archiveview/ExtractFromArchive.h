#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "archive/ControlFile.h"

namespace ui {
class Program;
}

namespace archive {

// The extract command for the members `names` of the archive at
// `archivePath` (a DOS path), or "" when none can be built. A reason the
// builder gives (KARVO.ARC could not be written) is shown first; saying that
// the archive cannot be handled is left to the caller.
std::string BuildExtractCommand(ui::Program& program, const ArchiverList& archivers, std::string_view archivePath,
                                const std::vector<std::string>& names);

// Hands the command to the application's command interpreter; returns when
// the archiver has ended. Its exit status is not looked at.
void RunArchiver(ui::Program& program, const std::string& command);

// Extracts `names` (blank-separated) from the archive into the current
// directory: any old file of one of the names there is erased first, so that
// it cannot be taken for the newly extracted one. cmOK when the archiver
// ran, cmCancel when no command could be built (the sysop has been told).
std::uint16_t ExtractFromArchive(ui::Program& program, const ArchiverList& archivers, std::string_view archivePath,
                                 std::string_view names);

// The box for an archive whose type has no archiver (or is not known).
void ReportUnhandledArchive(ui::Program& program, std::string_view archivePath);

}  // namespace archive
