#pragma once

#include <chrono>
#include <cstdint>

#include "ui/InputDecoder.h"

namespace ui {

// The terminal's input as the ncurses back-end reads it: bytes from a file
// descriptor (standard input), read as they come and fed to the decoder,
// with the decoder's patience kept by the clock. Input that has ended (the
// descriptor gives end of file or an error, or hangs up) stays ended: the
// back-end reports it, and nothing here waits on it again. The back-end
// owns the one instance.
class TerminalInput {
public:
    TerminalInput(int fd, InputCharset charset);

    InputDecoder& Decoder() { return Decoding; }

    enum class Result {
        Input,        // `input` holds the next key, mouse event or paste
        TimedOut,     // nothing came within the time
        Interrupted,  // a signal came while waiting: the caller looks at it
        Ended,        // the input has ended for good
    };
    // Waits at most timeoutMs milliseconds (-1: as long as it takes) for
    // the next input; what was decoded before the input ended comes first.
    Result Wait(int timeoutMs, DecodedInput& input);
    bool Ended() const { return HasEnded; }

private:
    using Clock = std::chrono::steady_clock;
    enum class Read { Bytes, Nothing, Interrupted, Ended };
    Read ReadBytes(int timeoutMs);
    // Decodes what is held as it stands once the decoder's patience since
    // the last byte has run out; the milliseconds still to wait otherwise.
    int KeepPatience();

    int Fd;
    InputDecoder Decoding;
    Clock::time_point LastByte;
    bool HasEnded = false;
};

}  // namespace ui
