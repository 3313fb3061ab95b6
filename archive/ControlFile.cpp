#include "archive/ControlFile.h"

#include <array>
#include <istream>
#include <optional>
#include <ostream>

#include "archive/ArchiveIoError.h"
#include "platform/ExtendedError.h"
#include "platform/TextReader.h"

namespace archive {

namespace {

// A longer line is never cut to fit: a cut command would run as some other
// command.
constexpr std::size_t MaxLineLength = 255;

// The file read value by value, with the number of the line each came from.
class ControlFileValues {
public:
    explicit ControlFileValues(platform::TextReader& reader) : Reader(reader) {}

    struct Value {
        std::string Text;
        std::size_t Line = 0;  // 0 at the end of the file
        bool TooLong = false;
    };

    // The next value: comment lines (of any length) are skipped, and so are
    // empty lines that follow a comment. Every other line, an empty one too,
    // is a value; at the end of the file the value is empty.
    Value Next()
    {
        std::string line;
        bool afterComment = false;
        while (!AtEnd && Reader.ReadLine(line, MaxLineLength)) {
            ++LineNumber;
            if (!line.empty() && line.front() == ';')
                afterComment = true;
            else if (!(line.empty() && afterComment))
                return {line, LineNumber, Reader.LastLineWasCut()};
        }
        if (Reader.Failed())
            throw ArchiveIoError("Error reading KARVO.CTL");
        AtEnd = true;
        return {};
    }

    bool Ended() const { return AtEnd; }

private:
    platform::TextReader& Reader;
    std::size_t LineNumber = 0;
    bool AtEnd = false;
};

using Group = std::array<ControlFileValues::Value, 4>;

bool IsEmpty(const Group& group)
{
    for (const ControlFileValues::Value& value : group)
        if (!value.Text.empty() || value.TooLong)
            return false;
    return true;
}

// The first line of the group that is longer than the program keeps.
const ControlFileValues::Value* FirstTooLong(const Group& group)
{
    for (const ControlFileValues::Value& value : group)
        if (value.TooLong)
            return &value;
    return nullptr;
}

// The complaint's last line, and the sysop's Enter where there is a sysop.
void AwaitAcknowledgement(std::ostream& console, std::istream* input)
{
    if (input == nullptr)
        return;
    console << "Press Enter to go on.\n";
    console.flush();
    std::string acknowledgement;
    std::getline(*input, acknowledgement);
}

// Where and why a group of four values that does not end in "]" is
// refused, to follow the file's path.
std::string MisformedGroup(const Group& group)
{
    const std::string start = "the group from line " + std::to_string(group[0].Line);
    if (group[3].Line == 0)
        return ": the file ends before the \"]\" that ends " + start + "; the group is not used:";
    return ", line " + std::to_string(group[3].Line) + ": \"]\" expected to end " + start + ", found \"" +
           group[3].Text + "\"; the group is not used:";
}

}  // namespace

ArchiverList ReadControlFile(std::string_view programDirectory, std::ostream& console, std::istream* input,
                             std::string_view fileName)
{
    ArchiverList list;
    const std::string path = std::string(programDirectory) + std::string(fileName);
    std::optional<platform::TextReader> reader = platform::TextReader::Open(path);
    if (!reader) {
        console << "Error reading " << path << ": " << platform::LastErrorText() << '\n';
        return list;
    }
    ControlFileValues values(*reader);
    while (!values.Ended()) {
        Group group;
        for (ControlFileValues::Value& value : group)
            value = values.Next();
        if (group[3].Text != "]") {
            if (IsEmpty(group))
                continue;  // trailing empty lines
            console << "Error in " << path << MisformedGroup(group) << '\n';
            for (const ControlFileValues::Value& value : group)
                if (value.Line != 0)
                    console << "    " << value.Text << '\n';
            AwaitAcknowledgement(console, input);
        } else if (const ControlFileValues::Value* tooLong = FirstTooLong(group)) {
            console << "Error in " << path << ", line " << tooLong->Line << ": the line is longer than "
                    << MaxLineLength << " characters; the group from line " << group[0].Line << " is not used.\n";
            AwaitAcknowledgement(console, input);
        } else {
            const std::string& key = group[0].Text;
            const std::size_t equals = key.find('=');
            list.push_back({"." + (equals == std::string::npos ? "" : key.substr(0, equals)), group[1].Text + " ",
                            group[2].Text + " "});
        }
    }
    return list;
}

}  // namespace archive
