#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "archive/ArchiveFile.h"
#include "archive/ControlFile.h"
#include "platform/CommandInterpreter.h"

namespace archive {

// A command line built from an extract template. Command is empty when none
// could be built; Warning, when not empty, is for the caller to show (in a
// warning box) before it reports that the archive cannot be handled.
// Command and Warning may both be set: the warning then names members that
// were left out of the command. ListFile is the KARVO.ARC written for it
// (a DOS path), which the caller removes once the archiver has ended.
// Program is the same command as one program run without the shell, made
// straight from the template's words and the values put in (never from the
// quoted Command): the archive path one argument, each name of %filelist
// one, and the directory to run in instead of "cd"; its Arguments are empty
// when the template needs a shell (TemplateNeedsShell) or no command was
// built.
struct ArchiverCommand {
    std::string Command;
    std::string Warning;
    std::string ListFile;
    platform::ProgramRun Program = {};
    bool operator==(const ArchiverCommand&) const = default;
};

// Whether the words of an extract template mean more to the shell than
// the words themselves: any character the shell gives a meaning (| & ; < >
// ( ) $ ` \ " ' * ? [ ] # ~ { } a TAB), a first word that assigns a
// variable or is one of the shell's own commands or words (cd, for, if,
// exec, ...). Only a template that needs none runs without a shell.
bool TemplateNeedsShell(std::string_view extractTemplate);

// The command runs through a POSIX shell, which takes far longer lines, but a
// command is refused rather than cut: a cut in a quoted name would change
// what the archiver is asked to do.
constexpr std::size_t MaxCommandLength = 1024;
constexpr std::string_view ListFileName = "KARVO.ARC";

// False for a member name that an archiver could take for an option (it
// begins with "-"), that leads outside the directory it extracts into (an
// absolute path, a drive, or ".." as a component), or that an archiver
// could read as more than one name (a control character below 32: a line
// feed ends a line of KARVO.ARC); such names never reach an archiver.
bool IsSafeMemberName(std::string_view name);

// The name as a message can show it: each control character below 32 as
// "^" and its letter (a line feed as ^J, Escape as ^[).
std::string VisibleName(std::string_view name);

// The extract command for the archive at `archivePath` (a DOS path) and the
// blank-separated member names of `fileList`, from the first definition for
// the archive's real type (the group named after the type its bytes show:
// ZIP, ARJ, LZH, ARC, ZOO, RAR, 7Z, TAR or CAB). The template is scanned once, left to right:
// %archive becomes the archive's host path and %filelist the names, each
// quoted for the shell as one literal word; %ctlfile writes the names, one
// per line, to a new KARVO.ARC in the current directory and becomes its
// name (KARVO1.ARC to KARVO9.ARC where a file of that name is there
// already: a file of the sysop's is never written over);
// any other word beginning with "%" is dropped. Inserted text is never
// scanned again; KARVO.ARC has LF line ends, as the POSIX archivers read
// lists. Names that are not safe (IsSafeMemberName) are left out and named
// in the Warning; when every name was left out there is no command, since
// an empty list asks most archivers for every member. A fault while writing
// KARVO.ARC throws ArchiveIoError.
ArchiverCommand BuildArchiverCommand(const ArchiverList& archivers, std::string_view archivePath,
                                     std::string_view fileList);

// The same for separate member names, which may hold blanks (as names stored
// in a ZIP archive can): each reaches the archiver as one word, and each is
// one line of KARVO.ARC. With a `workDirectory` (a DOS directory path), the
// command first changes into it, the archive is named by its absolute path,
// and KARVO.ARC is written there.
ArchiverCommand BuildArchiverCommand(const ArchiverList& archivers, std::string_view archivePath,
                                     const std::vector<std::string>& names, std::string_view workDirectory = {});

// The same for an archive whose type and host path one use found out
// already (ArchiveFile): the file is not looked at again.
ArchiverCommand BuildArchiverCommand(const ArchiverList& archivers, const ArchiveIdentity& archive,
                                     const std::vector<std::string>& names, std::string_view workDirectory = {});

// `text` as one word of the POSIX shell: in single quotes, a quote within it
// written as '\''.
std::string QuoteForShell(std::string_view text);

// The names of a blank-separated file list (runs of blanks separate; no empty
// names).
std::vector<std::string> SplitBlankSeparated(std::string_view fileList);

}  // namespace archive
