#include "archive/ArchiverCommand.h"

#include <optional>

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

// The names of the list, each quoted, separated by single blanks.
std::string QuotedNames(std::string_view fileList)
{
    std::string words;
    std::size_t start = 0;
    while (start < fileList.size()) {
        std::size_t end = fileList.find(' ', start);
        if (end == std::string_view::npos)
            end = fileList.size();
        if (end > start) {
            if (!words.empty())
                words += ' ';
            words += QuoteForShell(fileList.substr(start, end - start));
        }
        start = end + 1;
    }
    return words;
}

// KARVO.ARC holds the list split after each blank: every line but the last
// ends with its blank, and an empty list gives one empty line.
bool WriteListFile(std::string_view fileList)
{
    std::optional<platform::TextWriter> writer = platform::TextWriter::Create(ListFileName);
    if (!writer)
        return false;
    std::size_t blank;
    while ((blank = fileList.find(' ')) != std::string_view::npos) {
        writer->WriteLine(fileList.substr(0, blank + 1));
        fileList.remove_prefix(blank + 1);
    }
    writer->WriteLine(fileList);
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

ArchiverCommand BuildArchiverCommand(const ArchiverList& archivers, std::string_view archivePath,
                                     std::string_view fileList)
{
    const ArchiverDef* def = FindArchiver(archivers, CanonicalExtension(DetectArchiveType(archivePath)));
    if (!def)
        return {};
    const std::optional<std::string> hostPath = platform::ToHostPath(archivePath);
    if (!hostPath)
        return {};
    // A NUL byte cannot travel in a command line; the name would arrive cut.
    if (fileList.find('\0') != std::string_view::npos)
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
            command += QuotedNames(fileList);
        } else if (word == "%ctlfile") {
            if (!WriteListFile(fileList))
                return {"", "Cannot open KARVO.ARC for output"};
            command += ListFileName;
        }
        at = end;   // the blank after the word stays
    }
    if (command.size() > MaxCommandLength)
        return {"", "The archiver command would be longer than " + std::to_string(MaxCommandLength) + " characters"};
    return {command, ""};
}

}  // namespace archive
