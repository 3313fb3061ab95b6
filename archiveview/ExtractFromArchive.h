#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "archive/ArchiveFile.h"
#include "archive/ArchiverCommand.h"
#include "archive/ControlFile.h"
#include "platform/PrivateDirectory.h"

namespace ui {
class Program;
}

namespace archiveview {

class ArchiverRunner;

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

// Runs the command through `runner`; returns when the archiver has ended,
// after removing the KARVO.ARC written for it.
void RunArchiverCommand(ArchiverRunner& runner, const archive::ArchiverCommand& command);

// One member extracted for an import, in a directory made for it alone.
// The directory, and everything the archiver put in it, goes with this
// object; nothing outside it is touched.
class ImportedMember {
public:
    ImportedMember(platform::PrivateDirectory directory, std::string member);

    // The host path the member has in the directory (its name in any case).
    std::string Path() const;
    // Why the member cannot be read from there ("the archiver did not
    // extract it", a link, a directory); "" when it lies there as a plain
    // file.
    std::string Problem() const;

private:
    platform::PrivateDirectory Directory;
    std::string Member;
};

struct ImportExtraction {
    enum class Outcome {
        Ran,          // the archiver ran: Member is set
        Unhandled,    // no archiver is known for the archive; not reported yet
        Refused,      // the sysop has been told why nothing ran
        NoDirectory,  // no private directory could be made; the sysop has been told
    };
    Outcome What = Outcome::Refused;
    std::optional<ImportedMember> Member;
};

// Extracts `member` (a plain name) from the archive at `archivePath` for an
// import: into a fresh private directory made inside `extractDirectory` (a
// DOS directory path), else in the system's temporary directory when no
// directory can be made there. A file of the sysop's in the extract
// directory, one of the member's name included, stays as it was. `runner`
// runs the archiver: on the terminal (one import) or away from it (a run
// over a whole list).
ImportExtraction ExtractForImport(ui::Program& program, const archive::ArchiverList& archivers,
                                  std::string_view archivePath, std::string_view member,
                                  std::string_view extractDirectory, ArchiverRunner& runner);
// The same for an archive whose type and host path the import found out
// already (reading its description): the file is not looked at again.
ImportExtraction ExtractForImport(ui::Program& program, const archive::ArchiverList& archivers,
                                  const archive::ArchiveIdentity& archive, std::string_view member,
                                  std::string_view extractDirectory, ArchiverRunner& runner);

// The box for an extract directory that is not there.
void ReportMissingDirectory(ui::Program& program, std::string_view directory);

// The box for an archive whose type has no archiver (or is not known).
void ReportUnhandledArchive(ui::Program& program, std::string_view archivePath);

}  // namespace archiveview
