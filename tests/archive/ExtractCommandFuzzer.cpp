// The extract command as the archive view builds it: an archive already
// identified (its type and host path), the marked members' stored names as
// separate words, and the directory to extract into. Members' names come
// from the archive, so any bytes. The command must read, to the POSIX
// shell, as exactly the words of its template with each value one literal
// word: nothing the shell would act on outside quotes but the builder's
// own "cd DIR &&"; no name that may not reach an archiver (IsSafeMemberName,
// checked against the rules it states) ever does, each one left out is
// named (visibly) in the warning, and a command is never longer than the
// limit. KARVO.ARC, where the template asks for it, holds one whole member
// name a line, and is not left behind by a command that was refused.
//
// Input: the archive type (a byte), the directory choice (a byte), the
// template and the archive's host path (each led by its length), then the
// member names, each led by its length.
#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "archive/ArchiveFile.h"
#include "archive/ArchiverCommand.h"
#include "platform/DosPath.h"
#include "platform/NameTally.h"
#include "tests/support/FuzzSupport.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

void Check(bool condition, std::string_view what)
{
    karvo::test::FuzzCheck(condition, "extract command fuzzer", what);
}

// The types and the KARVO.CTL group each one is extracted by.
constexpr std::array<std::pair<archive::ArchiveType, std::string_view>, 10> Types = {{
    {archive::ArchiveType::Arj, ".ARJ"},
    {archive::ArchiveType::Zip, ".ZIP"},
    {archive::ArchiveType::Zoo, ".ZOO"},
    {archive::ArchiveType::Lzh, ".LZH"},
    {archive::ArchiveType::Arc, ".ARC"},
    {archive::ArchiveType::Rar, ".RAR"},
    {archive::ArchiveType::SevenZip, ".7Z"},
    {archive::ArchiveType::Tar, ".TAR"},
    {archive::ArchiveType::Cab, ".CAB"},
    {archive::ArchiveType::None, ""},
}};

// Directories to extract into, as the archive view is given them (drive W:
// is the scratch directory): the current one in its spellings, one on the
// drive in its own case and in another, one whose name holds a quote, one
// whose name begins with "-", one that is not there, and one on a drive
// that is not mapped.
constexpr std::array<std::string_view, 9> Directories = {
    "", ".\\", "./", "W:\\work\\", "w:\\WORK\\", "W:\\it's here\\", "W:\\-dash\\", "W:\\missing\\", "Q:\\x\\",
};

// The scratch directory, mapped as drive W: and holding the current
// directory, made once for the run.
struct Scratch {
    karvo::test::TempDir Root{"karvo-extract-fuzz-", karvo::test::ScratchBase()};
    karvo::test::ScopedEnv Drive{"KARVO_DRIVE_W", Root.Path().string()};
    karvo::test::ScopedEnv NoDriveQ{"KARVO_DRIVE_Q", nullptr};
    std::optional<karvo::test::CurrentDirectoryScope> InCurrent;

    Scratch()
    {
        for (const char* name : {"work", "it's here", "-dash"})
            Root.MakeDirectory(name);
        InCurrent.emplace(Root.MakeDirectory("cwd"));
    }
};

Scratch& Shared()
{
    static Scratch scratch;
    return scratch;
}

// Template text of plain characters only, so that every character the
// shell could act on in the command came from the builder.
std::string PlainTemplate(std::string text)
{
    for (char& c : text) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                           c == '-' || c == '%' || c == ' ';
        if (!plain)
            c = 'x';
    }
    return text;
}

// The rules a member name must keep to reach an archiver, as they are
// stated: it does not begin with "-", is not absolute (a separator or a
// drive first), has no ".." component and no control character.
bool MayReachArchiver(std::string_view name)
{
    if (std::any_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 32; }))
        return false;
    if (!name.empty() && (name.front() == '-' || name.front() == '/' || name.front() == '\\'))
        return false;
    if (name.size() >= 2 && name[1] == ':' && ((name[0] | 0x20) >= 'a' && (name[0] | 0x20) <= 'z'))
        return false;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= name.size(); ++i) {
        if (i == name.size() || name[i] == '/' || name[i] == '\\') {
            if (name.substr(start, i - start) == "..")
                return false;
            start = i + 1;
        }
    }
    return true;
}

std::vector<std::string> SplitBlanks(std::string_view text)
{
    std::vector<std::string> words;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string_view::npos)
            end = text.size();
        if (end > start)
            words.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return words;
}

// The words of a command as the POSIX shell reads them, for a command the
// builder may make: plain characters and blanks, text in single quotes,
// a quote escaped between two quoted parts ('\''), and "&&" as a word of
// its own. Anything else outside quotes (a "$", a ";", a line end, ...) is
// a character the shell would act on: nullopt then, as for a quote left
// open.
std::optional<std::vector<std::string>> ShellWords(const std::string& command)
{
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    for (std::size_t i = 0; i < command.size(); ++i) {
        const char c = command[i];
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                           c == '-' || c == '_';
        if (c == '\'') {
            const std::size_t close = command.find('\'', i + 1);
            if (close == std::string::npos)
                return std::nullopt;
            word.append(command, i + 1, close - i - 1);
            inWord = true;
            i = close;
        } else if (c == '\\' && i + 1 < command.size() && command[i + 1] == '\'') {
            word += '\'';
            inWord = true;
            ++i;
        } else if (c == ' ') {
            if (inWord)
                words.push_back(word);
            word.clear();
            inWord = false;
        } else if (c == '&' && !inWord && command.compare(i, 3, "&& ") == 0) {
            words.emplace_back("&&");
            i += 2;
        } else if (plain) {
            word += c;
            inWord = true;
        } else {
            return std::nullopt;
        }
    }
    if (inWord)
        words.push_back(word);
    return words;
}

std::string AbsoluteNormal(const std::string& hostPath)
{
    return fs::absolute(hostPath).lexically_normal().string();
}

// What the template's words become: the text before a placeholder stays,
// %archive is the archive, %ctlfile KARVO.ARC, %filelist one word per name
// (the first joined to the text before it), any other "%" word nothing.
std::vector<std::string> ExpectedWords(const std::string& pattern, const std::string& archiveWord,
                                       const std::vector<std::string>& names)
{
    std::vector<std::string> words;
    for (const std::string& token : SplitBlanks(pattern)) {
        const std::size_t percent = token.find('%');
        const std::string prefix = token.substr(0, percent);
        const std::string placeholder = percent == std::string::npos ? "" : token.substr(percent);
        if (placeholder == "%archive") {
            words.push_back(prefix + archiveWord);
        } else if (placeholder == "%ctlfile") {
            words.push_back(prefix + std::string(archive::ListFileName));
        } else if (placeholder == "%filelist" && !names.empty()) {
            words.push_back(prefix + names[0]);
            words.insert(words.end(), names.begin() + 1, names.end());
        } else if (!prefix.empty()) {
            words.push_back(prefix);
        }
    }
    return words;
}

bool HasPlaceholder(const std::string& pattern, std::string_view placeholder)
{
    for (const std::string& token : SplitBlanks(pattern)) {
        const std::size_t percent = token.find('%');
        if (percent != std::string::npos && token.substr(percent) == placeholder)
            return true;
    }
    return false;
}

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// KARVO.ARC as the archivers read it: one name a line, every line but the
// last with the blank that separates it from the next, LF line ends.
std::string ExpectedListFile(const std::vector<std::string>& names)
{
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i)
        text += names[i] + (i + 1 < names.size() ? " \n" : "\n");
    return names.empty() ? "\n" : text;
}

void CheckBuilt(const archive::ArchiverCommand& command, const std::string& pattern,
                const archive::ArchiveIdentity& identity, const std::vector<std::string>& safe,
                std::string_view directory, const std::optional<std::string>& hostDirectory)
{
    const bool changesDirectory = !directory.empty() && directory != ".\\" && directory != "./";
    const fs::path listHost = changesDirectory ? fs::path(*hostDirectory) / archive::ListFileName
                                               : fs::current_path() / archive::ListFileName;
    if (command.Command.empty()) {
        // A directory that is not there takes no KARVO.ARC; a command past
        // the limit is refused with its length; neither leaves a list file.
        Check(!command.Warning.empty(), "a command refused without a word");
        Check(command.ListFile.empty() && !fs::exists(listHost), "a refused command left KARVO.ARC behind");
        return;
    }
    Check(command.Command.size() <= archive::MaxCommandLength, "a command longer than the limit");
    std::string archiveWord = identity.HostPath;
    if (changesDirectory)
        archiveWord = AbsoluteNormal(identity.HostPath);
    else if (archiveWord.front() == '-')
        archiveWord = "./" + archiveWord;
    std::vector<std::string> expected;
    if (changesDirectory)
        expected = {"cd", AbsoluteNormal(*hostDirectory), "&&"};
    const std::vector<std::string> words = ExpectedWords(pattern, archiveWord, safe);
    expected.insert(expected.end(), words.begin(), words.end());
    const std::optional<std::vector<std::string>> read = ShellWords(command.Command);
    Check(read.has_value(), "the shell would act on a character of an inserted value");
    Check(*read == expected, "the command does not read as its template's words with each value one word");
    if (HasPlaceholder(pattern, "%ctlfile")) {
        const std::string listDos =
            (changesDirectory ? std::string(directory) : "") + std::string(archive::ListFileName);
        Check(command.ListFile == listDos, "KARVO.ARC asked for but not named where it was written");
        Check(ReadFile(listHost) == ExpectedListFile(safe), "KARVO.ARC does not hold one whole name a line");
        std::error_code ignored;
        fs::remove(listHost, ignored);
    } else {
        Check(command.ListFile.empty(), "KARVO.ARC named but not asked for");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Shared();
    karvo::test::InputBytes input(data, size);
    const auto& [type, group] = Types[input.Byte() % Types.size()];
    const std::string_view directory = Directories[input.Byte() % Directories.size()];
    const std::string pattern = PlainTemplate(input.Counted());
    std::string hostPath = input.Counted();
    // A host path comes from the mapping, which never gives one with a NUL.
    std::replace(hostPath.begin(), hostPath.end(), '\0', '_');
    std::vector<std::string> names;
    while (!input.AtEnd())
        names.push_back(input.Counted());

    std::vector<std::string> safe, refused;
    for (const std::string& name : names) {
        Check(archive::IsSafeMemberName(name) == MayReachArchiver(name),
              "IsSafeMemberName does not keep to the rules it states");
        (MayReachArchiver(name) ? safe : refused).push_back(name);
    }
    archive::ArchiverList archivers = {{".zip", "lower-case keys never match ", " "}};
    if (!group.empty())
        archivers.push_back({std::string(group), pattern + " ", " "});
    const archive::ArchiveIdentity identity{"X:\\ARCHIVE", hostPath, {type, 0, false}};
    const archive::ArchiverCommand command = archive::BuildArchiverCommand(archivers, identity, names, directory);

    if (group.empty() || hostPath.empty()) {
        Check(command == archive::ArchiverCommand{}, "a command for an archive no group is for");
        return 0;
    }
    // Members left out are named, visibly, with the command they were left
    // out of (a command refused as a whole says only why); when none is
    // left there is no command.
    const bool refusedAll = !refused.empty() && safe.empty();
    const std::optional<std::string> hostDirectory = platform::ToHostPath(directory);
    if (!refusedAll && !hostDirectory) {
        Check(command == archive::ArchiverCommand{}, "a command for a directory on no drive");
        return 0;
    }
    // The first ones by name, the rest counted.
    if (refusedAll || !command.Command.empty()) {
        for (std::size_t i = 0; i < refused.size() && i < platform::NameTally::ShownNames; ++i)
            Check(command.Warning.find(archive::VisibleName(refused[i])) != std::string::npos,
                  "a member left out is not named in the warning");
        if (refused.size() > platform::NameTally::ShownNames)
            Check(command.Warning.find(" and " + std::to_string(refused.size() - platform::NameTally::ShownNames) +
                                       " more") != std::string::npos,
                  "the members left out past the named ones are not counted");
    }
    Check(std::none_of(command.Warning.begin(), command.Warning.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 32; }),
          "the warning shows a control character");
    if (refusedAll) {
        Check(command.Command.empty() && command.ListFile.empty(), "a command when every member was left out");
        return 0;
    }
    CheckBuilt(command, pattern, identity, safe, directory, hostDirectory);
    return 0;
}
