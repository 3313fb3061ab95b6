// Random bytes as a FILES.BBS: the reader must not crash, a save must keep
// every line it read, and the saved list, read again, must give the same
// rows and the same file. The list's lines are written by the save's own
// line writer; the rest of a save (temporary name, backup, replacing the
// list) does not depend on the text and is tested on its own, so each input
// costs only plain writes. Each input is loaded from disk once: the saved
// list is read again by the reader's own row rules in memory, line by line
// as the reader splits it.
#include "lists/ListFormat.h"
#include "lists/ListReader.h"
#include "lists/ListWriter.h"
#include "platform/TextWriter.h"
#include "tests/lists/ListCheck.h"
#include "tests/support/TempDir.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

void Check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "list reader fuzzer: %s\n", what);
        std::abort();
    }
}

// Plain system calls on a buffer of the whole run: every input is written
// once and its save read back once, so each costs an open, a write or two
// reads (the second sees the end), and a close.
void ReadFile(const std::string& path, std::string& bytes, std::vector<char>& buffer)
{
    bytes.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    Check(fd >= 0, "cannot read the list back");
    for (;;) {
        const ssize_t got = ::read(fd, buffer.data(), buffer.size());
        Check(got >= 0, "cannot read the list back");
        if (got == 0)
            break;
        bytes.append(buffer.data(), static_cast<std::size_t>(got));
    }
    ::close(fd);
}

void WriteFile(const std::string& path, const std::uint8_t* data, std::size_t size)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    Check(fd >= 0, "cannot write the input");
    for (std::size_t done = 0; done < size;) {
        const ssize_t put = ::write(fd, data + done, size - done);
        Check(put > 0, "cannot write the input");
        done += static_cast<std::size_t>(put);
    }
    Check(::close(fd) == 0, "cannot write the input");
}

// What every input shares, made once for the whole run: the temporary
// directory with the area's file directory in it (in memory where the host
// has a tmpfs, since every input is written and saved), current for the
// whole run so that the paths are short, the line store (a load empties it
// first) and the buffers of the saved file.
struct Workspace {
    static std::filesystem::path Base()
    {
        std::error_code error;
        return std::getenv("TMPDIR") == nullptr && std::filesystem::is_directory("/dev/shm", error)
                   ? std::filesystem::path("/dev/shm")
                   : std::filesystem::path();
    }
    karvo::test::TempDir Directory{"karvo-fuzz-", Base()};
    std::string Files = Directory.MakeDirectory("files");
    karvo::test::CurrentDirectoryScope InDirectory{Directory.Path()};
    std::string ListPath = "FILES.BBS";
    std::string SavedPath = "SAVED.BBS";
    std::string FileDirectory = "files\\";
    lists::LineStore Store;
    std::string Saved;
    // Larger than any input libFuzzer makes here and the CR LF a save may add.
    std::vector<char> ReadBuffer = std::vector<char>(256 * 1024);
};

// The text a save writes, through the save's own line writer.
bool Save(const lists::LineStore& store, const std::string& path)
{
    std::optional<platform::TextWriter> writer = platform::TextWriter::Create(path);
    return writer && lists::WriteListLines(store, *writer);
}

Workspace& Shared()
{
    static Workspace workspace;
    return workspace;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Workspace& work = Shared();
    const std::string& listPath = work.ListPath;
    const std::string& fileDirectory = work.FileDirectory;
    WriteFile(listPath, data, size);
    lists::LineStore& store = work.Store;
    const lists::LoadResult loaded = lists::LoadList(store, listPath, fileDirectory);
    Check(loaded.Opened, "list not opened");
    if (!loaded.Usable()) {
        Check(store.Count() == 0, "refused list left lines in the store");
        return 0;
    }
    Check(Save(store, work.SavedPath), "the save failed");
    std::string& saved = work.Saved;
    ReadFile(work.SavedPath, saved, work.ReadBuffer);
    const std::string original(reinterpret_cast<const char*>(data), size);
    Check(!karvotest::FirstLostLine(original, saved), "save lost a line");
    // The saved list read again: every line gives the row it was saved
    // from (the files it names are missing in both reads), the reader adds
    // no closing line (the save ends with one), and the rows written again
    // are the saved file.
    const std::vector<std::string_view> lines = karvotest::ListLineViews(saved);
    Check(lines.size() == store.Count(), "the saved list does not read back as one line per row");
    lists::ReaderState state = lists::ReaderState::OutsideEntry;
    std::string again;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const lists::ListRow row = lists::BuildListRow(lines[i], state, nullptr);
        Check(row.Text == store.Text(i) && row.Kind == store.Kind(i), "the saved list reads back as other rows");
        again.append(lists::WrittenLine(row.Text, row.Kind)).append("\r\n");
    }
    Check(store.Count() > 0 && store.Text(store.Count() - 1).empty(), "the list read has no closing empty line");
    Check(again == saved, "a second save differs from the first");
    // Lines kept past the input look like a leak to the fuzzer, which then
    // runs the input once more to look for one.
    store.Clear();
    return 0;
}
