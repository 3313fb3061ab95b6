#include "app/NightlyReport.h"

#include <algorithm>
#include <charconv>

#include "areas/AreaListReader.h"
#include "platform/AsciiText.h"
#include "platform/Cp437.h"

namespace app {

namespace {

// The area a command-line word names, or why it names none.
std::optional<std::size_t> FindArea(const areas::AreaList& list, const std::string& word, std::string& why)
{
    std::size_t number = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), number);
    if (error == std::errc() && end == word.data() + word.size() && !word.empty()) {
        for (std::size_t i = 0; i < list.Count(); ++i) {
            if (list.RecordNumber(i) == number)
                return i;
        }
        // An area may be named by digits too.
    }
    const std::string upper = platform::UpperCaseAscii(word);
    for (std::size_t i = 0; i < list.Count(); ++i) {
        const std::string& name = list.At(i).Name;
        if (platform::UpperCaseAscii(name) == upper || platform::UpperCaseAscii(platform::Cp437ToUtf8(name)) == upper)
            return i;
    }
    why = "there is no area \"" + word + "\" in FILECFG.PRO";
    return std::nullopt;
}

}  // namespace

std::optional<ReportCharset> ParseReportCharset(std::string_view name)
{
    const std::string upper = platform::UpperCaseAscii(name);
    if (upper == "UTF-8" || upper == "UTF8")
        return ReportCharset::Utf8;
    if (upper == "CP437" || upper == "437")
        return ReportCharset::Bytes;
    return std::nullopt;
}

std::string ReportText(std::string_view text, ReportCharset charset)
{
    if (charset == ReportCharset::Utf8)
        return platform::Cp437ToUtf8(text);
    std::string bytes(text);
    for (char& c : bytes) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '?';
    }
    return bytes;
}

AreaChoice ChooseAreas(const std::string& pbValue, const std::vector<std::string>& words)
{
    AreaChoice choice;
    if (pbValue.empty()) {
        choice.Error = "PB is not set, in the environment or in karvo.conf: it names the directory of FILECFG.PRO";
        return choice;
    }
    const areas::AreaListResult read = areas::ReadAreaList(choice.List, pbValue);
    if (read.Code != areas::AreaListRead) {
        // The editor's words about its File menu mean nothing here.
        std::string message = read.Message;
        const std::string_view editorsTail = " File|Open can't be used.";
        if (message.size() >= editorsTail.size() &&
            message.compare(message.size() - editorsTail.size(), editorsTail.size(), editorsTail) == 0)
            message.resize(message.size() - editorsTail.size());
        if (!message.empty() && message.back() == '.')
            message.pop_back();
        choice.Error = message + "; PB is " + pbValue;
        return choice;
    }
    // A configuration without areas is an error, never a job that found
    // nothing; a warning about the file (stray bytes) goes with the report.
    if (choice.List.IsEmpty()) {
        choice.Error = read.Message;
        return choice;
    }
    choice.Warning = read.Message;
    for (const std::string& word : words) {
        std::string why;
        const std::optional<std::size_t> index = FindArea(choice.List, word, why);
        if (!index) {
            choice.Error = why;
            choice.Chosen.clear();
            return choice;
        }
        if (std::find(choice.Chosen.begin(), choice.Chosen.end(), *index) == choice.Chosen.end())
            choice.Chosen.push_back(*index);
    }
    if (words.empty()) {
        for (std::size_t i = 0; i < choice.List.Count(); ++i)
            choice.Chosen.push_back(i);
    }
    return choice;
}

std::string AreaFields(const areas::AreaList& list, std::size_t index, ReportCharset charset)
{
    return std::to_string(list.RecordNumber(index)) + "\t" + ReportText(list.At(index).Name, charset);
}

std::string Counted(std::size_t count, std::string_view one, std::string_view many)
{
    return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

}  // namespace app
