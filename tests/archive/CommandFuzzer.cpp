// Random control files, templates, archive names and file lists. The control
// file must be read without fault and keep no line longer than 255
// characters; the command built must split, as the POSIX
// shell splits it, into exactly the words a model of the template predicts:
// every inserted name one literal word, nothing escaping its quotes.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "archive/ArchiverCommand.h"
#include "archive/ControlFile.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// A temporary directory for the whole run, and the current one while it
// lasts: KARVO.ARC is written there.
const fs::path& WorkDirectory()
{
    static const karvo::test::TempDir directory("karvo-command-fuzz-");
    static const karvo::test::CurrentDirectoryScope inDirectory(directory.Path());
    return directory.Path();
}

void Write(const fs::path& path, const std::string& content)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

// The words of a command as the POSIX shell splits them, for commands made of
// plain characters, blanks, single-quoted text and backslash escapes; nullopt
// when a quote is left open.
std::optional<std::vector<std::string>> SplitShellWords(const std::string& command)
{
    std::vector<std::string> words;
    std::string word;
    bool inWord = false, quoted = false;
    for (std::size_t i = 0; i < command.size(); ++i) {
        const char c = command[i];
        if (quoted) {
            if (c == '\'')
                quoted = false;
            else
                word += c;
        } else if (c == ' ') {
            if (inWord)
                words.push_back(word);
            word.clear();
            inWord = false;
        } else if (c == '\'') {
            quoted = inWord = true;
        } else if (c == '\\' && i + 1 < command.size()) {
            word += command[++i];
            inWord = true;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (quoted)
        return std::nullopt;
    if (inWord)
        words.push_back(word);
    return words;
}

std::vector<std::string> SplitBlanks(const std::string& text)
{
    std::vector<std::string> words;
    std::istringstream in(text);
    std::string word;
    while (std::getline(in, word, ' '))
        if (!word.empty())
            words.push_back(word);
    return words;
}

// What each blank-separated token of the template becomes: the text before
// its first "%" plus the placeholder's value.
std::vector<std::string> ExpectedWords(const std::string& pattern, const std::string& archive,
                                       const std::vector<std::string>& names)
{
    std::vector<std::string> words;
    for (const std::string& token : SplitBlanks(pattern)) {
        const std::size_t percent = token.find('%');
        const std::string prefix = token.substr(0, percent);
        const std::string placeholder = percent == std::string::npos ? "" : token.substr(percent);
        if (placeholder == "%archive") {
            words.push_back(prefix + archive);
        } else if (placeholder == "%ctlfile") {
            words.push_back(prefix + "KARVO.ARC");
        } else if (placeholder == "%filelist" && !names.empty()) {
            words.push_back(prefix + names[0]);
            words.insert(words.end(), names.begin() + 1, names.end());
        } else if (!prefix.empty()) {
            words.push_back(prefix);
        }
    }
    return words;
}

// Template text: plain characters and blanks only, so that every quote in
// the command came from the builder.
std::string PlainTemplate(FuzzedDataProvider& data)
{
    static const char* const words[] = {"%archive", "%filelist", "%ctlfile", "%foo", "%", "x", "-d", " "};
    std::string pattern;
    const std::size_t parts = data.ConsumeIntegralInRange<std::size_t>(0, 12);
    for (std::size_t i = 0; i < parts; ++i) {
        if (data.ConsumeBool()) {
            pattern += words[data.ConsumeIntegralInRange<std::size_t>(0, 7)];
        } else {
            const char c = static_cast<char>(data.ConsumeIntegralInRange<int>(0, 63));
            pattern += static_cast<char>(c < 26    ? 'a' + c
                                         : c < 52  ? 'A' + c - 26
                                         : c < 62  ? '0' + c - 52
                                         : c == 62 ? '.'
                                                   : '%');
        }
    }
    return pattern;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    const fs::path& dir = WorkDirectory();
    FuzzedDataProvider data(bytes, size);

    const std::string pattern = PlainTemplate(data);
    // An archive of a random plain name.
    std::string name = data.ConsumeRandomLengthString(40);
    for (char& c : name)
        if (c == '/' || c == '\\' || c == '\0')
            c = '_';
    name = "Z" + name;
    std::string fileList = data.ConsumeRandomLengthString(300);
    for (char& c : fileList)
        if (c == '\0')
            c = '_';

    Write(dir / "KARVO.CTL", data.ConsumeRemainingBytesAsString());
    std::ostringstream console;
    std::istringstream input(std::string(200, '\n'));
    const archive::ArchiverList read = archive::ReadControlFile(dir.string() + "/", console, &input);
    // No line is cut to fit: a kept template is a whole line and its blank.
    for (const archive::ArchiverDef& def : read)
        if (def.ExtractTemplate.size() > 256 || def.SecondTemplate.size() > 256 || def.Extension.size() > 256)
            std::abort();

    Write(dir / name, "PK\x03\x04");
    archive::ArchiverList list = read;
    list.insert(list.begin(), {".ZIP", pattern + " ", " "});
    const archive::ArchiverCommand command = archive::BuildArchiverCommand(list, name, fileList);
    fs::remove(dir / name);
    // The caller removes the list file once the archiver has run; one left
    // behind would make the next input's list take another name.
    if (!command.ListFile.empty())
        fs::remove(dir / command.ListFile);
    if (command.Command.empty())
        return 0;  // refused as too long
    const std::optional<std::vector<std::string>> words = SplitShellWords(command.Command);
    // Members that may never reach an archiver ("-x", absolute, "..") are
    // left out of the command.
    std::vector<std::string> members;
    for (const std::string& member : SplitBlanks(fileList))
        if (archive::IsSafeMemberName(member))
            members.push_back(member);
    if (!words || *words != ExpectedWords(pattern, name, members))
        std::abort();
    return 0;
}
