#include "platform/DirectoryNames.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/DirectoryCache.h"
#include "platform/DosPath.h"
#include "platform/DosTime.h"
#include "platform/ExtendedError.h"
#include "platform/HostPathResolver.h"
#include "platform/ScopedDirectory.h"
#include "platform/SideThread.h"

namespace platform {

namespace {

NameKind KindOf(unsigned char type)
{
    switch (type) {
        case DT_REG: return NameKind::Regular;
        case DT_DIR: return NameKind::Directory;
        case DT_LNK:
        case DT_UNKNOWN: return NameKind::Unknown;
        default: return NameKind::Other;
    }
}

}  // namespace

std::optional<std::string> HostDirectoryFor(std::string_view dosDirectory)
{
    // Mapped as a search pattern is, so both see the same directory.
    const std::optional<std::string> mapped = MapDosPath(std::string(dosDirectory) + "*");
    if (!mapped) {
        SetLastDosError(dosError::PathNotFound);
        return std::nullopt;
    }
    const std::size_t slash = mapped->rfind('/');
    std::string directory = slash == std::string::npos ? std::string() : mapped->substr(0, slash + 1);
    if (!directory.empty())
        directory = ResolveHostPath(directory).Path;
    if (!directory.empty() && directory.back() != '/')
        directory += '/';
    return directory;
}

bool LiesInDirectory(std::string_view dosPath, std::string_view dosDirectory)
{
    const std::size_t cut = dosPath.find_last_of("\\/:");
    const std::string_view pathDirectory =
        cut == std::string_view::npos ? std::string_view{} : dosPath.substr(0, cut + 1);
    const std::optional<std::string> first = HostDirectoryFor(pathDirectory);
    const std::optional<std::string> second = HostDirectoryFor(dosDirectory);
    struct stat a = {};
    struct stat b = {};
    return first && second && ::stat(first->empty() ? "." : first->c_str(), &a) == 0 &&
           ::stat(second->empty() ? "." : second->c_str(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

std::optional<SearchRec> LookUpPlainFile(std::string_view dosDirectory, std::string_view name)
{
    if (!IsPlainFileName(name))
        return std::nullopt;
    const std::optional<std::string> directory = HostDirectoryFor(dosDirectory);
    if (!directory)
        return std::nullopt;
    const ResolvedPath target = ResolveHostPath(JoinHostPath(*directory, std::string(name)));
    SearchRec rec;
    if (!target.Exists || !DescribeFound(HostNameOf(target.Path), target.Stat, attr::Archive, rec))
        return std::nullopt;
    return rec;
}

namespace {

// The names the reading thread took from the kernel, handed to the thread
// that works on them a batch at a time.
struct NameBatch {
    std::string Bytes;  // the names, one after the other
    struct Entry {
        std::uint32_t End;  // of the name in Bytes
        NameKind Kind;
    };
    std::vector<Entry> Entries;
};

// Names per batch, and batches that wake the working thread: 256 names at
// a time, waking it eight at a time, so that it sleeps seldom and has
// little left to do once the kernel gave the last name.
constexpr std::size_t BatchNames = 256;
constexpr std::size_t WakeBatches = 8;

// Works on the names of one read: their hashes, the index the directory
// cache keeps (when anyone wants it), and the caller's `Prepare` and
// `Visit`; beside the read on the side thread, or at once on the reading
// thread.
class NameWork {
public:
    NameWork(const std::string& directory, std::string key, const struct stat* before, const NameReading& reading)
        : Directory(directory),
          Key(std::move(key)),
          Before(before),
          Reading(reading),
          // The cache is handed the names only when it does not hold them
          // from a read of the directory as it is (opening the list read
          // it; Find new and Mark non-existing read it again).
          KeepNames(reading.KeepInCache && (before == nullptr || !SharedDirectoryCache().HoldsFresh(Key, *before))),
          BuildIndex(KeepNames || static_cast<bool>(reading.Indexed))
    {
    }
    NameWork(const NameWork&) = delete;
    NameWork& operator=(const NameWork&) = delete;
    ~NameWork()
    {
        // Left early (an exception on the reading thread): stop and wait.
        if (Beside) {
            Publish(true);
            Side->Wait();
        }
    }

    // Runs the work on the side thread, or here when it cannot be had (or
    // is busy with another read).
    void StartBeside()
    {
        Batch.Entries.reserve(BatchNames);
        Side = SideThread::Get();
        Beside = Side != nullptr && Side->Start([this] { Run(); });
        if (!Beside)
            StartHere();
    }
    void StartHere()
    {
        ReserveNames();
        if (Reading.Prepare)
            Reading.Prepare();
    }

    bool Failed() const { return WorkFailed.load(std::memory_order_relaxed); }

    void Add(std::string_view name, NameKind kind)
    {
        if (!Beside) {
            Use(name, kind);
            return;
        }
        Batch.Bytes.append(name);
        Batch.Entries.push_back({static_cast<std::uint32_t>(Batch.Bytes.size()), kind});
        if (Batch.Entries.size() == BatchNames)
            Publish(false);
    }

    // After the last name: waits for the work, and on a complete read
    // hands the names to the caller and leaves them in the directory cache.
    void Finish(bool complete)
    {
        if (Beside) {
            Publish(true);
            Side->Wait();
            Beside = false;
            if (Failure)
                std::rethrow_exception(Failure);
        }
        if (!complete || !BuildIndex)
            return;
        Names.Index();
        if (Reading.Indexed)
            Reading.Indexed(Directory, Names);
        if (KeepNames && Before != nullptr)
            SharedDirectoryCache().NoteRead(Key, *Before, std::move(Names));
    }

private:
    void Use(std::string_view name, NameKind kind)
    {
        if (!BuildIndex && !Reading.Visit)
            return;
        const std::uint32_t hash = FoldedNameHash(name);
        if (BuildIndex)
            Names.Add(name, hash, kind);
        if (Reading.Visit)
            Reading.Visit(name, kind, hash);
    }

    void Publish(bool last)
    {
        bool wake = false;
        {
            std::lock_guard lock(Mutex);
            if (!Batch.Entries.empty())
                Ready.push_back(std::move(Batch));
            Done = Done || last;
            wake = Waiting && (Done || Ready.size() >= WakeBatches);
        }
        if (wake)
            Published.notify_one();
        Batch = NameBatch();
        Batch.Entries.reserve(BatchNames);
    }

    void Run()
    {
        try {
            StartHere();
            std::vector<NameBatch> taken;
            for (bool last = false; !last;) {
                {
                    std::unique_lock lock(Mutex);
                    Waiting = true;
                    Published.wait(lock, [&] { return Done || Ready.size() >= WakeBatches; });
                    Waiting = false;
                    taken.swap(Ready);
                    last = Done;
                }
                for (const NameBatch& batch : taken) {
                    std::uint32_t start = 0;
                    for (const NameBatch::Entry& entry : batch.Entries) {
                        Use(std::string_view(batch.Bytes.data() + start, entry.End - start), entry.Kind);
                        start = entry.End;
                    }
                    if (BuildIndex)
                        Names.Index();
                }
                taken.clear();
            }
        } catch (...) {
            Failure = std::current_exception();
            WorkFailed = true;
        }
    }

    // Room for the names without growing the index step by step.
    void ReserveNames()
    {
        if (BuildIndex && Before != nullptr)
            Names.Reserve(ExpectedNames(*Before));
    }

    const std::string& Directory;  // the host path the caller is given
    const std::string Key;
    const struct stat* Before;
    const NameReading& Reading;
    const bool KeepNames;
    const bool BuildIndex;
    DirectoryNameIndex Names;
    NameBatch Batch;  // being filled by the reading thread

    SideThread* Side = nullptr;
    bool Beside = false;  // the work runs on the side thread
    std::mutex Mutex;
    std::condition_variable Published;
    std::vector<NameBatch> Ready;  // read, not yet worked on
    bool Done = false;             // no more names come
    bool Waiting = false;          // the worker sleeps until Published
    std::atomic<bool> WorkFailed = false;
    std::exception_ptr Failure;
};

}  // namespace

std::optional<std::string> ReadDirectoryNamesWith(std::string_view dosDirectory, const NameReading& reading)
{
    const std::optional<std::string> host = HostDirectoryFor(dosDirectory);
    if (!host)
        return std::nullopt;
    const std::string& directory = *host;
    // Stated before the read, so that a change during it makes what the read
    // leaves in the cache stale.
    const std::string key = directory.empty() ? std::string(".") : HostDirectoryOf(directory + "x");
    // The stat tells the cache's entry and the size of the read; a read
    // that neither keeps its names nor works beside itself needs neither.
    struct stat before = {};
    const bool needsStat = reading.KeepInCache || reading.WorkBeside || static_cast<bool>(reading.Indexed);
    const bool stated = needsStat && ::stat(key.c_str(), &before) == 0;
    ScopedDirectory dir(directory.empty() ? "." : directory);
    if (!dir.IsOpen()) {
        if (errno == ENOENT || errno == ENOTDIR)
            SetLastDosError(dosError::PathNotFound);
        else
            SetLastErrorFromErrno(errno);
        return std::nullopt;
    }
    NameWork work(directory, key, stated ? &before : nullptr, reading);
    const std::function<bool(std::size_t)>& progress = reading.Progress;
    if (reading.WorkBeside && stated && before.st_size >= LargeReadSize)
        work.StartBeside();
    else
        work.StartHere();
    std::size_t count = 0;
    bool stopped = false;
    int error = 0;
    while (!work.Failed()) {
        const struct dirent* entry = dir.Next();
        if (entry == nullptr) {
            error = errno;  // Next() cleared it: 0 at the end of the directory
            break;
        }
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        const NameKind kind = KindOf(entry->d_type);
        if (progress && MayBePlainFile(name, kind) && !progress(++count)) {
            stopped = true;
            break;
        }
        work.Add(name, kind);
    }
    work.Finish(!stopped && error == 0);
    if (stopped)
        return std::nullopt;
    if (error != 0) {
        SetLastErrorFromErrno(error);
        return std::nullopt;
    }
    return directory;
}

std::optional<std::string> ReadDirectoryNamesBeside(
    std::string_view dosDirectory, const std::function<void()>& prepare,
    const std::function<void(std::string_view, NameKind, std::uint32_t)>& visit,
    const std::function<bool(std::size_t)>& progress)
{
    return ReadDirectoryNamesWith(dosDirectory, {.Prepare = prepare, .Visit = visit, .Progress = progress});
}

std::optional<std::string> ReadDirectoryNames(
    std::string_view dosDirectory, const std::function<void(std::string_view, NameKind, std::uint32_t)>& visit)
{
    return ReadDirectoryNamesWith(dosDirectory, {.Visit = visit});
}

bool MayBePlainFile(std::string_view name, NameKind kind)
{
    return !name.empty() && name.front() != '.' && (kind == NameKind::Regular || kind == NameKind::Unknown);
}

PlainFileDescriber::PlainFileDescriber(const std::string& hostDirectory)
    : Directory(::open(hostDirectory.empty() ? "." : hostDirectory.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC))
{
}

std::optional<PlainFileFacts> PlainFileDescriber::Describe(std::string_view name) const
{
    // A name of a directory read is at most NAME_MAX bytes; a longer one is
    // no name there.
    char path[NAME_MAX + 1];
    if (!Directory.IsOpen() || !IsPlainFileName(name) || name.front() == '.' || name.size() > NAME_MAX)
        return std::nullopt;
    name.copy(path, name.size());
    path[name.size()] = '\0';
    struct stat info = {};
    if (::fstatat(Directory.Get(), path, &info, 0) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    return PlainFileFacts{PackedTimeOf(info.st_mtime), static_cast<std::uint64_t>(info.st_size)};
}

std::optional<SearchRec> DescribePlainFile(const std::string& hostDirectory, std::string_view name)
{
    if (!IsPlainFileName(name))
        return std::nullopt;
    struct stat info = {};
    if (::stat(JoinHostPath(hostDirectory, std::string(name)).c_str(), &info) != 0)
        return std::nullopt;
    SearchRec rec;
    if (!DescribeFound(std::string(name), info, attr::Archive, rec))
        return std::nullopt;
    return rec;
}

}  // namespace platform
