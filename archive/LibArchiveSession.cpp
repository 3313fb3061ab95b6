#include "archive/LibArchiveSession.h"

// libarchive calls its handle "struct archive", which would clash with the
// program's namespace archive: the tag is renamed while its headers are
// read. Its functions are linked by their own names, so nothing else
// changes.
#define archive LibArchiveHandle
#include <archive.h>
#include <archive_entry.h>
#undef archive

#include <locale.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <vector>

#include "archive/ArchiveIoError.h"
#include "platform/ByteFile.h"

namespace archive {

namespace {

constexpr std::size_t ReadBlockSize = 64 * 1024;

// Each filter must be the library's own: a filter that libarchive can only
// offer through an outside program is refused (it says so with a warning).
bool EnableFormats(LibArchiveHandle* handle, ArchiveType type)
{
    switch (type) {
        case ArchiveType::Rar:
            return archive_read_support_format_rar(handle) == ARCHIVE_OK &&
                   archive_read_support_format_rar5(handle) == ARCHIVE_OK;
        case ArchiveType::SevenZip: return archive_read_support_format_7zip(handle) == ARCHIVE_OK;
        case ArchiveType::Tar: return archive_read_support_format_tar(handle) == ARCHIVE_OK;
        case ArchiveType::Cab: return archive_read_support_format_cab(handle) == ARCHIVE_OK;
        case ArchiveType::Zip: return archive_read_support_format_zip_seekable(handle) == ARCHIVE_OK;
        case ArchiveType::Lzh: return archive_read_support_format_lha(handle) == ARCHIVE_OK;
        case ArchiveType::Arj:
        case ArchiveType::Zoo:
        case ArchiveType::Arc:
        case ArchiveType::None: return false;
    }
    return false;
}

// The stage that undoes a tar's compression (gzip, bzip2 or xz, the
// library's own filters; none for a plain tar): its one member is the
// stream as it was before it was compressed.
bool EnableInflating(LibArchiveHandle* handle)
{
    return archive_read_support_format_raw(handle) == ARCHIVE_OK &&
           archive_read_support_filter_gzip(handle) == ARCHIVE_OK &&
           archive_read_support_filter_bzip2(handle) == ARCHIVE_OK &&
           archive_read_support_filter_xz(handle) == ARCHIVE_OK;
}

// libarchive hands names over in the character set of the current locale
// and drops those it cannot convert; the program itself runs in the C
// locale outside the screen. While a session works, this thread uses a
// UTF-8 locale (C.UTF-8 is built into the C library), so that every name a
// format declares in Unicode arrives, as UTF-8.
class Utf8Locale {
public:
    Utf8Locale()
    {
        static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
        if (utf8 != static_cast<locale_t>(nullptr))
            Previous = uselocale(utf8);
    }
    ~Utf8Locale()
    {
        if (Previous != static_cast<locale_t>(nullptr))
            uselocale(Previous);
    }
    Utf8Locale(const Utf8Locale&) = delete;
    Utf8Locale& operator=(const Utf8Locale&) = delete;

private:
    locale_t Previous = static_cast<locale_t>(nullptr);
};

}  // namespace

// The handle and the view of the file it reads: positions are counted
// from the archive's start.
struct LibArchiveSession::State {
    State(platform::ByteFile& file, std::uint64_t start, ExpansionLimit limit)
        : File(file), Start(start), Limit(limit), Buffer(ReadBlockSize)
    {
    }
    ~State()
    {
        if (Handle != nullptr)
            archive_read_free(Handle);
        if (Inflater != nullptr)
            archive_read_free(Inflater);
    }

    std::int64_t Length() const
    {
        const std::uint64_t size = File.Size();
        return static_cast<std::int64_t>(size > Start ? size - Start : 0);
    }

    // The callbacks may not throw through libarchive's C code: a fault is
    // noted and thrown once libarchive has returned.
    static la_ssize_t Read(LibArchiveHandle*, void* client, const void** buffer)
    {
        State& state = *static_cast<State*>(client);
        *buffer = state.Buffer.data();
        if (state.Position >= state.Length())
            return 0;
        if (!state.File.Seek(state.Start + static_cast<std::uint64_t>(state.Position))) {
            state.Faulted = true;
            return ARCHIVE_FATAL;
        }
        const std::size_t got = state.File.Read(state.Buffer.data(), state.Buffer.size());
        if (state.File.Failed()) {
            state.Faulted = true;
            return ARCHIVE_FATAL;
        }
        state.Position += static_cast<std::int64_t>(got);
        return static_cast<la_ssize_t>(got);
    }

    // The tar reader's input, when the tar is read through the inflating
    // stage: the decompressed stream in blocks, so that every block is
    // counted (a compressed tar's data is skipped by reading it) and a
    // stream that expands far beyond any real archive is read no further.
    static la_ssize_t ReadInflated(LibArchiveHandle* handle, void* client, const void** buffer)
    {
        State& state = *static_cast<State*>(client);
        *buffer = state.InflatedBuffer.data();
        const la_ssize_t got =
            archive_read_data(state.Inflater, state.InflatedBuffer.data(), state.InflatedBuffer.size());
        if (state.Faulted)
            return ARCHIVE_FATAL;
        if (got < 0) {
            archive_set_error(handle, EIO, "%s", archive_error_string(state.Inflater));
            return ARCHIVE_FATAL;
        }
        state.Inflated += static_cast<std::uint64_t>(got);
        if (state.Inflated > state.Limit.Floor &&
            state.Inflated / state.Limit.Ratio > static_cast<std::uint64_t>(state.Position)) {
            state.Expanded = true;
            archive_set_error(handle, EFBIG, "the data expands too far");
            return ARCHIVE_FATAL;
        }
        return got;
    }

    static la_int64_t Skip(LibArchiveHandle*, void* client, la_int64_t request)
    {
        State& state = *static_cast<State*>(client);
        const std::int64_t skipped = std::clamp<std::int64_t>(request, 0, state.Length() - state.Position);
        state.Position += skipped;
        return skipped;
    }

    static la_int64_t Seek(LibArchiveHandle*, void* client, la_int64_t offset, int whence)
    {
        State& state = *static_cast<State*>(client);
        const std::int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? state.Position : state.Length();
        const std::int64_t target = base + offset;
        if (target < 0)
            return ARCHIVE_FATAL;
        state.Position = target;
        return target;
    }

    void ThrowOnFault() const
    {
        if (Faulted)
            throw ArchiveIoError("Error reading archive");
    }

    platform::ByteFile& File;
    std::uint64_t Start;
    ExpansionLimit Limit;
    std::int64_t Position = 0;
    std::vector<char> Buffer;
    bool Faulted = false;
    bool Expanded = false;  // the reading stopped at the expansion limit
    bool Opened = false;
    LibArchiveHandle* Handle = nullptr;
    archive_entry* Entry = nullptr;
    // A tar's inflating stage, which reads the file; the tar reader
    // (Handle) then reads what it gives.
    LibArchiveHandle* Inflater = nullptr;
    std::vector<char> InflatedBuffer;
    std::uint64_t Inflated = 0;
};

LibArchiveSession::LibArchiveSession(platform::ByteFile& file, const ArchiveFormat& format, ExpansionLimit limit)
    : Session(std::make_unique<State>(file, format.Start, limit))
{
    const Utf8Locale names;
    State& state = *Session;
    state.Handle = archive_read_new();
    if (state.Handle == nullptr || !EnableFormats(state.Handle, format.Type))
        return;
    if (format.Type == ArchiveType::Tar) {
        // A tar is read in two stages, so that the bytes its compression
        // expands to pass through the program and are counted.
        state.Inflater = archive_read_new();
        if (state.Inflater == nullptr || !EnableInflating(state.Inflater))
            return;
        archive_read_set_read_callback(state.Inflater, &State::Read);
        archive_read_set_skip_callback(state.Inflater, &State::Skip);
        archive_read_set_seek_callback(state.Inflater, &State::Seek);
        archive_read_set_callback_data(state.Inflater, &state);
        archive_entry* stream = nullptr;
        const bool inflating = archive_read_open1(state.Inflater) == ARCHIVE_OK &&
                               archive_read_next_header(state.Inflater, &stream) == ARCHIVE_OK;
        state.ThrowOnFault();
        if (!inflating)
            return;
        state.InflatedBuffer.resize(ReadBlockSize);
        archive_read_set_read_callback(state.Handle, &State::ReadInflated);
    } else {
        archive_read_set_read_callback(state.Handle, &State::Read);
        archive_read_set_skip_callback(state.Handle, &State::Skip);
        archive_read_set_seek_callback(state.Handle, &State::Seek);
    }
    archive_read_set_callback_data(state.Handle, &state);
    state.Opened = archive_read_open1(state.Handle) == ARCHIVE_OK;
    state.ThrowOnFault();
}

LibArchiveSession::~LibArchiveSession() = default;

bool LibArchiveSession::IsOpen() const
{
    return Session->Opened;
}

bool LibArchiveSession::ExpandsTooFar() const
{
    return Session->Expanded;
}

LibArchiveSession::Step LibArchiveSession::NextHeader()
{
    const Utf8Locale names;
    State& state = *Session;
    if (!state.Opened)
        return Step::Failed;
    const int result = archive_read_next_header(state.Handle, &state.Entry);
    state.ThrowOnFault();
    if (result == ARCHIVE_EOF)
        return Step::End;
    // A warning (an odd character set, an unknown extension) still gives
    // the entry; anything worse ends what can be read.
    if (result != ARCHIVE_OK && result != ARCHIVE_WARN) {
        state.Entry = nullptr;
        return Step::Failed;
    }
    return Step::Entry;
}

LibArchiveSession::Member LibArchiveSession::CurrentMember() const
{
    const Utf8Locale names;
    Member member;
    archive_entry* entry = Session->Entry;
    if (entry == nullptr)
        return member;
    if (const char* utf8 = archive_entry_pathname_utf8(entry)) {
        member.Path = utf8;
        member.Utf8 = true;
    } else if (const char* bytes = archive_entry_pathname(entry)) {
        member.Path = bytes;
    }
    if (archive_entry_size_is_set(entry) && archive_entry_size(entry) >= 0)
        member.Size = static_cast<std::uint64_t>(archive_entry_size(entry));
    if (archive_entry_mtime_is_set(entry))
        member.ModificationTime = archive_entry_mtime(entry);
    member.Encrypted = archive_entry_is_encrypted(entry) != 0;
    return member;
}

LibArchiveSession::DataRead LibArchiveSession::ReadData(std::size_t limit, std::string& data)
{
    const Utf8Locale names;
    State& state = *Session;
    data.clear();
    if (state.Entry == nullptr)
        return DataRead::Damaged;
    if (archive_entry_is_data_encrypted(state.Entry))
        return DataRead::Unusable;
    if (archive_entry_size_is_set(state.Entry) && archive_entry_size(state.Entry) > static_cast<la_int64_t>(limit))
        return DataRead::TooLarge;
    std::vector<char> block(16 * 1024);
    for (;;) {
        const std::size_t wanted = std::min(block.size(), limit + 1 - data.size());
        const la_ssize_t got = archive_read_data(state.Handle, block.data(), wanted);
        state.ThrowOnFault();
        if (got == 0)
            return DataRead::Whole;
        if (got < 0)
            return got == ARCHIVE_FAILED ? DataRead::Unusable : DataRead::Damaged;
        data.append(block.data(), static_cast<std::size_t>(got));
        if (data.size() > limit)
            return DataRead::TooLarge;
    }
}

bool HoldsTar(platform::ByteFile& file)
{
    LibArchiveSession session(file, {ArchiveType::Tar, 0, false});
    return session.IsOpen() && session.NextHeader() == LibArchiveSession::Step::Entry;
}

bool LibArchiveDecompresses(ArchiveType type)
{
    switch (type) {
        case ArchiveType::Zip:
        case ArchiveType::Lzh:
        case ArchiveType::Rar:
        case ArchiveType::SevenZip:
        case ArchiveType::Tar:
        case ArchiveType::Cab: return true;
        case ArchiveType::Arj:
        case ArchiveType::Zoo:
        case ArchiveType::Arc:
        case ArchiveType::None: return false;
    }
    return false;
}

}  // namespace archive
