#include "ui/TerminalInput.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace ui {

TerminalInput::TerminalInput(int fd, InputCharset charset) : Fd(fd), Decoding(charset), LastByte(Clock::now()) {}

TerminalInput::Read TerminalInput::ReadBytes(int timeoutMs)
{
    pollfd wanted{Fd, POLLIN, 0};
    const int ready = ::poll(&wanted, 1, timeoutMs);
    if (ready < 0)
        return errno == EINTR || errno == EAGAIN ? Read::Interrupted : Read::Ended;
    if (ready == 0)
        return Read::Nothing;
    // A hang-up with bytes still to read is read first; read then tells the end.
    if ((wanted.revents & POLLIN) == 0)
        return Read::Ended;
    char bytes[4096];
    const ssize_t count = ::read(Fd, bytes, sizeof bytes);
    if (count > 0) {
        LastByte = Clock::now();
        Decoding.Feed(std::string_view(bytes, static_cast<std::size_t>(count)));
        return Read::Bytes;
    }
    if (count < 0 && (errno == EINTR || errno == EAGAIN))
        return Read::Interrupted;
    return Read::Ended;  // end of file, or EIO from a terminal that went away
}

int TerminalInput::KeepPatience()
{
    if (!Decoding.Waiting())
        return -1;
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - LastByte).count();
    const long long left = Decoding.PatienceMs() - waited;
    if (left > 0)
        return static_cast<int>(left);
    Decoding.TimedOut();
    return -1;
}

TerminalInput::Result TerminalInput::Wait(int timeoutMs, DecodedInput& input)
{
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    bool looked = false;  // the descriptor was looked at once, however short the time
    for (;;) {
        const int patience = KeepPatience();
        if (std::optional<DecodedInput> next = Decoding.Next()) {
            input = std::move(*next);
            return Result::Input;
        }
        if (HasEnded)
            return Result::Ended;
        int wait = -1;
        if (timeoutMs >= 0) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (looked && left <= 0)
                return Result::TimedOut;
            wait = static_cast<int>(std::max<long long>(0, left));
        }
        if (patience >= 0)
            wait = wait < 0 ? patience : std::min(wait, patience);
        looked = true;
        switch (ReadBytes(wait)) {
            case Read::Bytes:
            case Read::Nothing: break;
            case Read::Interrupted: return Result::Interrupted;
            case Read::Ended:
                HasEnded = true;
                Decoding.TimedOut();
                break;
        }
    }
}

}  // namespace ui
