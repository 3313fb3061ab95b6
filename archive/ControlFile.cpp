#include "archive/ControlFile.h"

#include <array>
#include <istream>
#include <optional>
#include <ostream>

#include "archive/ArchiveIoError.h"
#include "platform/TextReader.h"

namespace archive {

namespace {

constexpr std::size_t MaxTextLength = 255;

// The next value of the file: comment lines are skipped, and so are empty
// lines that follow a comment. Every other line, an empty one too, is a
// value; at the end of the file the value is empty.
std::string ReadValue(platform::TextReader& reader, bool& atEnd)
{
    std::string line;
    bool afterComment = false;
    while (!atEnd && reader.ReadLine(line, MaxTextLength)) {
        if (!line.empty() && line.front() == ';')
            afterComment = true;
        else if (!(line.empty() && afterComment))
            return line;
    }
    if (reader.Failed())
        throw ArchiveIoError("Error reading KARVO.CTL");
    atEnd = true;
    return {};
}

std::string WithBlank(const std::string& text)
{
    return (text + " ").substr(0, MaxTextLength);
}

}  // namespace

ArchiverList ReadControlFile(std::string_view programDirectory, std::ostream& console, std::istream& input,
                             std::string_view fileName)
{
    ArchiverList list;
    const std::string path = std::string(programDirectory) + std::string(fileName);
    std::optional<platform::TextReader> reader = platform::TextReader::Open(path);
    if (!reader) {
        console << "Error reading " << (fileName == ControlFileName ? fileName : std::string_view(path)) << '\n';
        return list;
    }
    bool atEnd = false;
    while (!atEnd) {
        std::array<std::string, 4> values;
        for (std::string& value : values)
            value = ReadValue(*reader, atEnd);
        if (values[3] == "]") {
            const std::size_t equals = values[0].find('=');
            const std::string key = equals == std::string::npos ? "" : values[0].substr(0, equals);
            list.push_back({"." + key, WithBlank(values[1]), WithBlank(values[2])});
        } else if (!(values[0].empty() && values[1].empty() && values[2].empty() && values[3].empty())) {
            console << "Error in ctl-file\n";
            for (const std::string& value : values)
                console << value << '\n';
            console.flush();
            std::string acknowledgement;
            std::getline(input, acknowledgement);
        }
    }
    return list;
}

}  // namespace archive
