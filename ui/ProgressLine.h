#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace ui {

class Program;

// Progress of long work in the status line, owned by the operation for its
// run: nothing shows until the work has taken DelayMs, so quick work does
// not flicker. Once it shows, each step looks for Escape, which asks the
// work to stop; other input waits until the work is done. Every step, shown
// or not, also stops the work when the program is about to end (a
// termination signal, the terminal's input gone), as Escape would. The
// status line is drawn again when the object goes.
class ProgressLine {
public:
    static constexpr std::uint64_t DefaultDelayMs = 500;
    static constexpr std::uint64_t LookIntervalMs = 50;

    explicit ProgressLine(Program& program, std::uint64_t delayMs = DefaultDelayMs);
    ~ProgressLine();
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    // Shows the text (once the delay has passed); false once Escape was
    // pressed or the program is about to end.
    bool Step(std::string_view text);
    // The same, the text made only when it is shown: a step may come for
    // every name of a large directory.
    bool Step(const std::function<std::string()>& makeText);
    bool Cancelled() const { return Stopped; }
    // Whether it was the program's end, not Escape, that stopped the work.
    bool Ending() const { return StoppedByEnd; }
    bool Shown() const { return Visible; }

private:
    // Whether this step draws the line (and has looked for Escape).
    bool DrawsNow();
    void Draw(std::string_view text);
    void LookForEscape();

    Program& Owner;
    std::uint64_t StartMs = 0;
    std::uint64_t DelayMs;
    std::uint64_t LastLookMs = 0;
    std::uint64_t Steps = 0;
    bool Visible = false;
    bool Stopped = false;
    bool StoppedByEnd = false;
};

}  // namespace ui
