#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lists/LineStore.h"
#include "lists/ListFormat.h"
#include "lists/ListReader.h"
#include "lists/ListWriter.h"
#include "platform/TextWriter.h"
#include "tests/lists/ListCheck.h"

namespace karvotest {

// The kind the list reader gives each line of a list file, by the rules of
// the format alone: an empty line is a comment and ends an entry; a line
// that begins with a blank, a TAB or "+" continues an entry, and outside
// one is a comment; any other line is an entry and begins one.
inline std::vector<lists::LineKind> KindsAsRead(const std::vector<std::string_view>& lines)
{
    std::vector<lists::LineKind> kinds;
    bool inside = false;
    for (const std::string_view line : lines) {
        if (line.empty()) {
            kinds.push_back(lists::LineKind::Comment);
            inside = false;
        } else if (line.front() == ' ' || line.front() == '\t' || line.front() == '+') {
            kinds.push_back(inside ? lists::LineKind::Continuation : lists::LineKind::Comment);
        } else {
            kinds.push_back(lists::LineKind::FileEntry);
            inside = true;
        }
    }
    return kinds;
}

// A line as a report shows it: bytes below 32 and above 126 as \xNN.
inline std::string Shown(std::string_view text)
{
    static constexpr char Digits[] = "0123456789ABCDEF";
    std::string shown = "'";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 32 || byte > 126)
            shown += std::string("\\x") + Digits[byte >> 4] + Digits[byte & 15];
        else
            shown += c;
    }
    return shown + "'";
}

// The rule broken at a line, with the line as saved and as it came back.
inline std::string AtLine(std::string_view rule, std::size_t line, std::string_view saved, std::string_view opened)
{
    return std::string(rule) + " (line " + std::to_string(line + 1) + ": " + Shown(saved) + ", then " + Shown(opened) +
           ")";
}

inline std::string ReadWholeFile(const std::string& path)
{
    std::string bytes;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return bytes;
    char buffer[64 * 1024];
    for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, static_cast<std::size_t>(got));
    ::close(fd);
    return bytes;
}

// How a store that the list operations changed comes back from its file.
enum class Representable {
    Always,    // every line is of the kind the reader will read it as
    AsTheyGo,  // a line may not be (a description line left below a comment,
               // a comment inside an entry): it comes back as the kind the
               // format gives it, and only the others come back whole
};

// The same rules without the disk, for a check after every step: each
// row's written line (WrittenLine, as the writer writes it) holds no line
// end or Ctrl-Z and is no longer than a list line may be, and read as the
// next line of a list (BuildListRow, as the reader reads it) it comes back
// as the kind the format gives it and, where that is the row's own kind,
// as the same line.
inline std::string ReadBackInMemory(const lists::LineStore& store, Representable representable)
{
    std::vector<std::string> written;
    written.reserve(store.Count());
    for (std::size_t i = 0; i < store.Count(); ++i) {
        written.push_back(lists::WrittenLine(store.Text(i), store.Kind(i)));
        if (written.back().find_first_of(std::string_view("\r\n\x1A", 3)) != std::string::npos)
            return AtLine("a row is written with a line end or Ctrl-Z in it", i, store.Text(i), written.back());
        if (written.back().size() > lists::MaxListLineLength)
            return AtLine("a row is written longer than a list line may be", i, store.Text(i), "");
    }
    const std::vector<lists::LineKind> kinds = KindsAsRead({written.begin(), written.end()});
    lists::ReaderState state = lists::ReaderState::OutsideEntry;
    for (std::size_t i = 0; i < store.Count(); ++i) {
        const lists::ListRow row = lists::BuildListRow(written[i], state, nullptr);
        if (row.Kind != kinds[i])
            return AtLine("a line reads as another kind than the format gives it", i, written[i], row.Text);
        if (store.Kind(i) != kinds[i]) {
            if (representable == Representable::Always)
                return AtLine("a line of the store is of a kind its saved line does not read as", i, store.Text(i),
                              row.Text);
            continue;
        }
        const std::string again = lists::WrittenLine(row.Text, row.Kind);
        if (again != written[i])
            return AtLine("a line reads back other than it was saved", i, written[i], again);
    }
    return {};
}

// Saves the store's lines through the list writer to `savedPath`, reads the
// file back with the list reader (files looked up in `fileDirectory`) into
// `reloaded`, and gives the first rule broken, or "": the file holds one
// line per line of the store, as WrittenLine gives it; it opens again, as
// the same number of lines and the reader's closing empty line where the
// store had none; every line comes back as the kind the format gives it,
// and a line of that kind in the store comes back as the same line.
inline std::string SaveAndReload(const lists::LineStore& store, const std::string& savedPath,
                                 const std::string& fileDirectory, lists::LineStore& reloaded,
                                 Representable representable)
{
    {
        std::optional<platform::TextWriter> writer = platform::TextWriter::Create(savedPath);
        if (!writer || !lists::WriteListLines(store, *writer))
            return "the list could not be saved";
    }
    const std::string bytes = ReadWholeFile(savedPath);
    const std::vector<std::string_view> lines = ListLineViews(bytes);
    if (lines.size() != store.Count())
        return "the saved list does not hold one line per line of the store";
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i] != lists::WrittenLine(store.Text(i), store.Kind(i)))
            return AtLine("a saved line is not the line written for its row", i, store.Text(i), lines[i]);
    const lists::LoadResult loaded = lists::LoadList(reloaded, savedPath, fileDirectory);
    if (!loaded.Usable())
        return "the saved list does not open again";
    const bool closes = store.Count() > 0 && store.Text(store.Count() - 1).empty();
    if (reloaded.Count() != store.Count() + (closes || store.IsFull() ? 0 : 1))
        return "the saved list opens with another number of lines";
    const std::vector<lists::LineKind> kinds = KindsAsRead(lines);
    for (std::size_t i = 0; i < store.Count(); ++i) {
        if (reloaded.Kind(i) != kinds[i])
            return AtLine("a line opens as another kind than the format gives it", i, lines[i], reloaded.Text(i));
        if (store.Kind(i) != kinds[i]) {
            if (representable == Representable::Always)
                return AtLine("a line of the store is of a kind its saved line does not read as", i, store.Text(i),
                              reloaded.Text(i));
            continue;
        }
        if (lists::WrittenLine(reloaded.Text(i), reloaded.Kind(i)) != lines[i])
            return AtLine("a line opens other than it was saved", i, lines[i],
                          lists::WrittenLine(reloaded.Text(i), reloaded.Kind(i)));
    }
    return {};
}

}  // namespace karvotest
