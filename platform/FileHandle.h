#pragma once

namespace platform {

// A move-only owner of an open file descriptor; closes it unless Close() was
// called (which reports the close's failure, as a deferred write error may
// show only there).
class FileHandle {
public:
    FileHandle() = default;
    explicit FileHandle(int fd) : Fd(fd) {}
    ~FileHandle();
    FileHandle(FileHandle&& other) noexcept;
    FileHandle& operator=(FileHandle&& other) noexcept;
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    int Get() const { return Fd; }
    bool IsOpen() const { return Fd >= 0; }
    // Closes the descriptor; false (errno set) when the close failed.
    bool Close();

private:
    int Fd = -1;
};

}  // namespace platform
