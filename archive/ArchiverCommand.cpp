#include "archive/ArchiverCommand.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <vector>

#include "archive/ArchiveFile.h"
#include "archive/ArchiveIoError.h"
#include "platform/ByteFile.h"
#include "platform/DosPath.h"
#include "platform/ExtendedError.h"
#include "platform/Files.h"
#include "platform/NameTally.h"

namespace archive {

namespace {

// The group is found by the type the file's bytes show, never by its
// name: a .TGZ finds TAR=, a self-extracting .EXE its archive's group.
std::string_view CanonicalExtension(ArchiveType type)
{
    switch (type) {
        case ArchiveType::Arj: return ".ARJ";
        case ArchiveType::Zip: return ".ZIP";
        case ArchiveType::Zoo: return ".ZOO";
        case ArchiveType::Lzh: return ".LZH";
        case ArchiveType::Arc: return ".ARC";
        case ArchiveType::Rar: return ".RAR";
        case ArchiveType::SevenZip: return ".7Z";
        case ArchiveType::Tar: return ".TAR";
        case ArchiveType::Cab: return ".CAB";
        case ArchiveType::None: return "";
    }
    return "";
}

// The comparison is exact, so case counts, and the first match wins. The pointer refers into the
// caller's list and is valid only as long as that list is unchanged.
const ArchiverDef* FindArchiver(const ArchiverList& archivers, std::string_view extension)
{
    for (const ArchiverDef& def : archivers)
        if (def.Extension == extension)
            return &def;
    return nullptr;
}

// The names to insert: as quoted words for %filelist (and as they are, for
// a run without the shell) and as the lines of KARVO.ARC for %ctlfile.
struct InsertedNames {
    std::string Words;
    std::vector<std::string> Names;
    std::vector<std::string> ListLines;
};

void AddWord(std::string& words, std::string_view name)
{
    if (!words.empty())
        words += ' ';
    words += QuoteForShell(name);
}

// A blank-separated list: every name a word, and KARVO.ARC holds the list
// split after each blank, so every line but the last ends with its blank and
// an empty list gives one empty line.
InsertedNames FromBlankSeparated(std::string_view fileList)
{
    InsertedNames names;
    names.Names = SplitBlankSeparated(fileList);
    for (const std::string& name : names.Names)
        AddWord(names.Words, name);
    std::size_t blank;
    while ((blank = fileList.find(' ')) != std::string_view::npos) {
        names.ListLines.emplace_back(fileList.substr(0, blank + 1));
        fileList.remove_prefix(blank + 1);
    }
    names.ListLines.emplace_back(fileList);
    return names;
}

// Separate names, which may hold blanks: the lines of KARVO.ARC are laid out
// as for the same names in a blank-separated list.
InsertedNames FromNames(const std::vector<std::string>& list)
{
    InsertedNames names;
    names.Names = list;
    for (std::size_t i = 0; i < list.size(); ++i) {
        AddWord(names.Words, list[i]);
        names.ListLines.push_back(i + 1 < list.size() ? list[i] + " " : list[i]);
    }
    if (list.empty())
        names.ListLines.emplace_back();
    return names;
}

// Writes the names, one per line, to a new list file in `directory` (a DOS
// directory path, or "" for the current one): KARVO.ARC, or KARVO1.ARC to
// KARVO9.ARC where a file of that name is there already, since a file of
// the sysop's is never written over. Gives the name written, or nothing.
std::optional<std::string> WriteListFile(const std::string& directory, const std::vector<std::string>& lines)
{
    for (int n = 0; n <= 9; ++n) {
        const std::string name = n == 0 ? std::string(ListFileName) : "KARVO" + std::to_string(n) + ".ARC";
        const std::string path = directory + name;
        std::optional<platform::ByteFile> file = platform::ByteFile::Open(path, platform::ByteFile::Mode::CreateNew);
        if (!file) {
            if (platform::LastExtendedError().Code == platform::dosError::FileExists)
                continue;
            return std::nullopt;
        }
        std::string text;
        for (const std::string& line : lines)
            text += line + "\n";
        if (!file->Write(text.data(), text.size()) || !file->Close()) {
            file.reset();
            platform::EraseFile(path);  // a part of the list is no list
            throw ArchiveIoError("Error writing KARVO.ARC");
        }
        return name;
    }
    return std::nullopt;
}

// The host path as a value the archiver cannot take for a switch.
std::string ArchiveValue(const std::string& hostPath)
{
    return !hostPath.empty() && hostPath.front() == '-' ? "./" + hostPath : hostPath;
}

// Needed where the command changes directory first, since a relative path would then point
// elsewhere. If the absolute path cannot be found, the path is used as given.
std::string AbsoluteHostPath(const std::string& hostPath)
{
    std::error_code ignored;
    const std::filesystem::path absolute = std::filesystem::absolute(hostPath, ignored);
    return absolute.empty() ? hostPath : absolute.lexically_normal().string();
}

// The words of a program run, put together as the shell would split the
// command line: literal text up to a blank, and each inserted value glued
// to the text around it, each name of a list a word of its own.
class ArgumentList {
public:
    void Literal(std::string_view text)
    {
        for (const char c : text) {
            if (c == ' ') {
                EndWord();
            } else {
                Word += c;
                InWord = true;
            }
        }
    }
    void Value(std::string_view value)
    {
        Word += value;
        InWord = true;
    }
    void Values(const std::vector<std::string>& values)
    {
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (i > 0)
                EndWord();
            Value(values[i]);
        }
    }
    std::vector<std::string> Take()
    {
        EndWord();
        return std::move(Words);
    }

private:
    void EndWord()
    {
        if (InWord)
            Words.push_back(std::move(Word));
        Word.clear();
        InWord = false;
    }
    std::vector<std::string> Words;
    std::string Word;
    bool InWord = false;
};

std::string RefusedMessage(const std::vector<std::string>& refused)
{
    platform::NameTally names;
    for (const std::string& name : refused)
        names.Add(VisibleName(name));
    return "Not extracted: " + names.Names() +
           ". A member name that begins with \"-\", is absolute, or holds \"..\" or a control character never "
           "reaches the archiver.";
}

}  // namespace

// Inside single quotes the shell takes every character literally except the quote itself. That one
// is written by closing the quotes, adding an escaped quote and opening them again: it's becomes
// 'it'\''s'.
std::string QuoteForShell(std::string_view text)
{
    std::string quoted = "'";
    for (const char c : text) {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    quoted += '\'';
    return quoted;
}

namespace {

ArchiverCommand Build(const ArchiverList& archivers, const ArchiveIdentity& archive, const InsertedNames& names,
                      const std::vector<std::string>& refused, std::string_view workDirectory)
{
    const ArchiverDef* def = FindArchiver(archivers, CanonicalExtension(archive.Type()));
    if (!def || archive.HostPath.empty())
        return {};
    std::optional<std::string> hostPath = archive.HostPath;
    const std::string warning = refused.empty() ? "" : RefusedMessage(refused);
    if (!refused.empty() && names.Words.empty())
        return {"", warning, ""};

    std::string prefix;
    std::string listDirectory;
    platform::ProgramRun program;
    // The current directory needs no change into it.
    if (!workDirectory.empty() && workDirectory != ".\\" && workDirectory != "./") {
        const std::optional<std::string> hostDirectory = platform::ToHostPath(workDirectory);
        if (!hostDirectory)
            return {};
        program.Directory = AbsoluteHostPath(*hostDirectory);
        prefix = "cd " + QuoteForShell(program.Directory) + " && ";
        hostPath = AbsoluteHostPath(*hostPath);
        listDirectory = std::string(workDirectory);
    }

    const std::string& pattern = def->ExtractTemplate;
    std::string command = prefix;
    ArgumentList arguments;
    std::string written;
    std::size_t at = 0;
    while (at < pattern.size()) {
        const std::size_t percent = pattern.find('%', at);
        const std::string_view literal =
            std::string_view(pattern).substr(at, percent == std::string::npos ? std::string::npos : percent - at);
        command += literal;
        arguments.Literal(literal);
        if (percent == std::string::npos)
            break;
        std::size_t end = pattern.find(' ', percent);
        if (end == std::string::npos)
            end = pattern.size();
        const std::string_view word = std::string_view(pattern).substr(percent, end - percent);
        if (word == "%archive") {
            command += QuoteForShell(ArchiveValue(*hostPath));
            arguments.Value(ArchiveValue(*hostPath));
        } else if (word == "%filelist") {
            command += names.Words;
            arguments.Values(names.Names);
        } else if (word == "%ctlfile") {
            if (!written.empty()) {
                command += written.substr(listDirectory.size());  // written once, named as often as asked
                arguments.Value(written.substr(listDirectory.size()));
            } else {
                const std::optional<std::string> name = WriteListFile(listDirectory, names.ListLines);
                if (!name)
                    return {"", "Cannot open KARVO.ARC for output", ""};
                written = listDirectory + *name;
                command += *name;
                arguments.Value(*name);
            }
        }
        at = end;  // the blank after the word stays
    }
    if (!TemplateNeedsShell(pattern))
        program.Arguments = arguments.Take();
    if (command.size() > MaxCommandLength) {
        if (!written.empty())
            platform::EraseFile(written);
        return {"",
                "The archiver command would be " + std::to_string(command.size()) + " characters long; the limit is " +
                    std::to_string(MaxCommandLength) + ". Mark fewer files, or give the names in KARVO.ARC (%ctlfile).",
                ""};
    }
    if (program.Arguments.empty())
        program.Directory.clear();
    return {command, warning, written, std::move(program)};
}

// The names as given, less those that must not reach an archiver.
std::vector<std::string> SafeNames(const std::vector<std::string>& names, std::vector<std::string>& refused)
{
    std::vector<std::string> safe;
    for (const std::string& name : names)
        (IsSafeMemberName(name) ? safe : refused).push_back(name);
    return safe;
}

}  // namespace

ArchiverCommand BuildArchiverCommand(const ArchiverList& archivers, std::string_view archivePath,
                                     std::string_view fileList)
{
    const ArchiveIdentity archive = ArchiveFile::Open(archivePath).Identified();
    std::vector<std::string> refused;
    const std::vector<std::string> safe = SafeNames(SplitBlankSeparated(fileList), refused);
    if (refused.empty())
        return Build(archivers, archive, FromBlankSeparated(fileList), refused, {});
    return Build(archivers, archive, FromNames(safe), refused, {});
}

ArchiverCommand BuildArchiverCommand(const ArchiverList& archivers, std::string_view archivePath,
                                     const std::vector<std::string>& names, std::string_view workDirectory)
{
    return BuildArchiverCommand(archivers, ArchiveFile::Open(archivePath).Identified(), names, workDirectory);
}

ArchiverCommand BuildArchiverCommand(const ArchiverList& archivers, const ArchiveIdentity& archive,
                                     const std::vector<std::string>& names, std::string_view workDirectory)
{
    std::vector<std::string> refused;
    const std::vector<std::string> safe = SafeNames(names, refused);
    return Build(archivers, archive, FromNames(safe), refused, workDirectory);
}

bool TemplateNeedsShell(std::string_view extractTemplate)
{
    // What the shell takes as it is in a word (a placeholder's "%" among it).
    const auto literal = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               std::string_view("-_./:,+@%=!").find(c) != std::string_view::npos;
    };
    if (!std::all_of(extractTemplate.begin(), extractTemplate.end(), [&](char c) { return c == ' ' || literal(c); }))
        return true;
    const std::size_t start = extractTemplate.find_first_not_of(' ');
    if (start == std::string_view::npos)
        return true;  // no program to run
    const std::string_view first = extractTemplate.substr(start, extractTemplate.find(' ', start) - start);
    // The words the shell reads as its own where a command begins, and its
    // commands that no program stands for.
    static constexpr std::string_view OwnWords[] = {
        "!",    ".",       ":",    "alias", "bg",     "break", "case",    "cd",       "command", "continue", "do",
        "done", "elif",    "else", "esac",  "eval",   "exec",  "exit",    "export",   "fc",      "fg",       "fi",
        "for",  "getopts", "hash", "if",    "in",     "jobs",  "read",    "readonly", "return",  "set",      "shift",
        "then", "times",   "trap", "type",  "ulimit", "umask", "unalias", "unset",    "until",   "wait",     "while",
    };
    return first.find('=') != std::string_view::npos || first.find('%') != std::string_view::npos ||
           std::find(std::begin(OwnWords), std::end(OwnWords), first) != std::end(OwnWords);
}

bool IsSafeMemberName(std::string_view name)
{
    if (name.empty())
        return true;
    for (const char c : name)
        if (static_cast<unsigned char>(c) < 32)
            return false;
    if (name.front() == '-' || name.front() == '/' || name.front() == '\\')
        return false;
    if (name.size() >= 2 && name[1] == ':' &&
        ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z')))
        return false;
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find_first_of("/\\", start);
        if (end == std::string_view::npos)
            end = name.size();
        if (name.substr(start, end - start) == "..")
            return false;
        start = end + 1;
    }
    return true;
}

std::string VisibleName(std::string_view name)
{
    std::string shown;
    for (const char c : name) {
        if (static_cast<unsigned char>(c) < 32) {
            shown += '^';
            shown += static_cast<char>(c + '@');
        } else {
            shown += c;
        }
    }
    return shown;
}

std::vector<std::string> SplitBlankSeparated(std::string_view fileList)
{
    std::vector<std::string> names;
    std::size_t start = 0;
    while (start < fileList.size()) {
        std::size_t end = fileList.find(' ', start);
        if (end == std::string_view::npos)
            end = fileList.size();
        // Leading, trailing and repeated blanks give no empty names.
        if (end > start)
            names.emplace_back(fileList.substr(start, end - start));
        start = end + 1;
    }
    return names;
}

}  // namespace archive
