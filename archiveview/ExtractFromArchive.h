#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "archive/ArchiveFile.h"
#include "archive/ArchiverCommand.h"
#include "archive/ControlFile.h"

namespace ui {
class Program;
}

namespace archiveview {

// The command that extracts the members `names` of the archive at
// `archivePath` (a DOS path) into `directory` (a DOS directory path). The
// builder's warning (members left out, KARVO.ARC not written, a command too
// long) is shown here, in one box; when the command is empty and there was
// no warning, saying that the archive cannot be handled is left to the
// caller.
archive::ArchiverCommand BuildExtractCommand(ui::Program& program, const archive::ArchiverList& archivers,
                                             std::string_view archivePath, const std::vector<std::string>& names,
                                             std::string_view directory);

// The same for an archive whose type and host path one use found out
// already: the file is not looked at again.
archive::ArchiverCommand BuildExtractCommand(ui::Program& program, const archive::ArchiverList& archivers,
                                             const archive::ArchiveIdentity& identity,
                                             const std::vector<std::string>& names, std::string_view directory);

// Hands the command to the application's command interpreter; returns when
// the archiver has ended, after removing the KARVO.ARC written for it. Its
// exit status is not looked at.
void RunArchiver(ui::Program& program, const archive::ArchiverCommand& command);

// Extracts `names` (blank-separated) from the archive into `directory` (a
// DOS directory path): any old file of one of the names there is erased
// first, so that it cannot be taken for the newly extracted one. cmOK when
// the archiver ran, cmCancel when it did not (the sysop has been told why).
std::uint16_t ExtractFromArchive(ui::Program& program, const archive::ArchiverList& archivers,
                                 std::string_view archivePath, std::string_view names,
                                 std::string_view directory = ".\\");

// The box for an extract directory that is not there.
void ReportMissingDirectory(ui::Program& program, std::string_view directory);

// The box for an archive whose type has no archiver (or is not known).
void ReportUnhandledArchive(ui::Program& program, std::string_view archivePath);

}  // namespace archiveview
