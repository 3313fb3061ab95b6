// Feeds arbitrary bytes through TextReader and checks every line against a
// plain reference splitter: same lines, same cuts, nothing lost or invented.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/TextReader.h"
#include "tests/support/TempDir.h"

namespace {

// Equality covers the text and the flag, so a line with the right text but a wrong cut flag still
// counts as a mismatch.
struct Line {
    std::string Text;
    bool Cut = false;
    bool operator==(const Line&) const = default;
};

std::vector<Line> Reference(std::string bytes, std::size_t maxLength)
{
    // The first 0x1A byte ends the text: it goes, with everything after it, before any line is
    // split off.
    if (const std::size_t z = bytes.find('\x1A'); z != std::string::npos)
        bytes.resize(z);
    std::vector<Line> lines;
    std::size_t i = 0;
    // A line end at the very end opens no further line: "a\n" gives one line, "\n\n" gives two
    // empty ones, and no bytes give none.
    while (i < bytes.size()) {
        std::size_t end = i;
        while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n')
            ++end;
        const std::string whole = bytes.substr(i, end - i);
        lines.push_back({whole.substr(0, maxLength), whole.size() > maxLength});
        i = end;
        if (i < bytes.size()) {
            // Only CR followed by LF is one line end. "a\n\rb" has two, so an empty line stands
            // between a and b.
            const bool crlf = bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n';
            i += crlf ? 2 : 1;
        }
    }
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    // The first byte sets a limit of 0 to 15, low enough for short inputs to reach the cut. At 0
    // every non-empty line becomes an empty one marked as cut.
    const std::size_t maxLength = data[0] % 16;
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    // One directory serves the whole process; Write truncates the same file on each run.
    static karvo::test::TempDir dir;
    const std::string path = dir.Write("fuzz.txt", bytes);

    auto reader = platform::TextReader::Open(path);
    if (!reader)
        std::abort();
    std::vector<Line> lines;
    std::string line;
    while (reader->ReadLine(line, maxLength))
        lines.push_back({line, reader->LastLineWasCut()});
    if (reader->Failed() || lines != Reference(bytes, maxLength))
        std::abort();
    return 0;
}
