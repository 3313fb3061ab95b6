#include "archive/ArchiverCommand.h"

#include <optional>
#include <vector>

#include "archive/ArchiveIoError.h"
#include "archive/DetectArchiveType.h"
#include "platform/DosPath.h"
#include "platform/TextWriter.h"

namespace archive {

namespace {

std::string_view CanonicalExtension(ArchiveType type)
{
    switch (type) {
        case ArchiveType::Arj:  return ".ARJ";
        case ArchiveType::Zip:  return ".ZIP";
        case ArchiveType::Zoo:  return ".ZOO";
        case ArchiveType::Lzh:  return ".LZH";
        case ArchiveType::Arc:  return ".ARC";
        case ArchiveType::None: return "";
    }
    return "";
}

const ArchiverDef* FindArchiver(const ArchiverList& archivers, std::string_view extension)
{
    for (const ArchiverDef& def : archivers)
        if (def.Extension == extension)
            return &def;
    return nullptr;
}

// The names to insert: as quoted words for %filelist and as the lines of
// KARVO.ARC for %ctlfile.
struct InsertedNames {
    std::string Words;
    std::vector<std::string> ListLines;
    bool HoldsNul = false;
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
    names.HoldsNul = fileList.find('\0') != std::string_view::npos;
    for (const std::string& name : SplitBlankSeparated(fileList))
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
    for (std::size_t i = 0; i < list.size(); ++i) {
        names.HoldsNul = names.HoldsNul || list[i].find('\0') != std::string::npos;
        AddWord(names.Words, list[i]);
        names.ListLines.push_back(i + 1 < list.size() ? list[i] + " " : list[i]);
    }
    if (list.empty())
        names.ListLines.emplace_back();
    return names;
}

bool WriteListFile(const std::vector<std::string>& lines)
{
    std::optional<platform::TextWriter> writer = platform::TextWriter::Create(ListFileName);
    if (!writer)
        return false;
    for (const std::string& line : lines)
        writer->WriteLine(line);
    if (!writer->Commit())
        throw ArchiveIoError("Error writing KARVO.ARC");
    return true;
}

// The host path as a word the archiver cannot take for a switch.
std::string ArchiveWord(const std::string& hostPath)
{
    return QuoteForShell(!hostPath.empty() && hostPath.front() == '-' ? "./" + hostPath : hostPath);
}

}  // namespace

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

ArchiverCommand Build(const ArchiverList& archivers, std::string_view archivePath, const InsertedNames& names)
{
    const ArchiverDef* def = FindArchiver(archivers, CanonicalExtension(DetectArchiveType(archivePath)));
    if (!def)
        return {};
    const std::optional<std::string> hostPath = platform::ToHostPath(archivePath);
    if (!hostPath)
        return {};
    // A NUL byte cannot travel in a command line; the name would arrive cut.
    if (names.HoldsNul)
        return {"", "A file name holds a character that cannot be passed to the archiver"};

    const std::string& pattern = def->ExtractTemplate;
    std::string command;
    std::size_t at = 0;
    while (at < pattern.size()) {
        const std::size_t percent = pattern.find('%', at);
        command.append(pattern, at, percent == std::string::npos ? std::string::npos : percent - at);
        if (percent == std::string::npos)
            break;
        std::size_t end = pattern.find(' ', percent);
        if (end == std::string::npos)
            end = pattern.size();
        const std::string_view word = std::string_view(pattern).substr(percent, end - percent);
        if (word == "%archive") {
            command += ArchiveWord(*hostPath);
        } else if (word == "%filelist") {
            command += names.Words;
        } else if (word == "%ctlfile") {
            if (!WriteListFile(names.ListLines))
                return {"", "Cannot open KARVO.ARC for output"};
            command += ListFileName;
        }
        at = end;   // the blank after the word stays
    }
    if (command.size() > MaxCommandLength)
        return {"", "The archiver command would be longer than " + std::to_string(MaxCommandLength) + " characters"};
    return {command, ""};
}

}  // namespace

ArchiverCommand BuildArchiverCommand(const ArchiverList& archivers, std::string_view archivePath,
                                     std::string_view fileList)
{
    return Build(archivers, archivePath, FromBlankSeparated(fileList));
}

ArchiverCommand BuildArchiverCommand(const ArchiverList& archivers, std::string_view archivePath,
                                     const std::vector<std::string>& names)
{
    return Build(archivers, archivePath, FromNames(names));
}

std::vector<std::string> SplitBlankSeparated(std::string_view fileList)
{
    std::vector<std::string> names;
    std::size_t start = 0;
    while (start < fileList.size()) {
        std::size_t end = fileList.find(' ', start);
        if (end == std::string_view::npos)
            end = fileList.size();
        if (end > start)
            names.emplace_back(fileList.substr(start, end - start));
        start = end + 1;
    }
    return names;
}

}  // namespace archive
