#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <span>
#include <vector>

#include "lists/LineStore.h"

namespace lists {

// The undo history of one list's lines: one step per change, several steps
// back. A step keeps only the old lines of the places it changed, as the
// store reports them while the change runs (LineStore::ChangeObserver), so
// that deleting one line of a long list keeps one line. The history is
// bounded: past MemoryLimit bytes the oldest steps are let go.
class LineHistory : private LineStore::ChangeObserver {
public:
    static constexpr std::size_t DefaultMemoryLimit = std::size_t{48} << 20;

    // What lies before the oldest step kept: where undoing must stop.
    enum class Beginning {
        Opened,        // the list as it was read
        Saved,         // the list as it was last saved
        FilesChanged,  // a change of files on disk, saved with the list
        Dropped,       // older steps, let go to bound the memory
    };

    explicit LineHistory(std::size_t memoryLimit = DefaultMemoryLimit) : MemoryLimit(memoryLimit) {}
    ~LineHistory();
    LineHistory(const LineHistory&) = delete;
    LineHistory& operator=(const LineHistory&) = delete;

    // Records the changes of `store` from here to EndStep as one step;
    // `modifiedBefore` is what undoing the step gives back as the list's
    // modified state.
    void BeginStep(LineStore& store, bool modifiedBefore);
    // Ends the step; one that left every line as it was is not kept.
    void EndStep();

    // Undoes the newest step on the store it was recorded on, as it stands
    // after that step; none when there is no step. `modifiedNow` is the
    // list's modified state as it stands, which redoing gives back.
    struct Undone {
        std::size_t Line = 0;         // the first line the step had changed
        bool ModifiedBefore = false;  // the list's modified state to take
    };
    std::optional<Undone> Undo(LineStore& store, bool modifiedNow);
    // Does again the step undone last, while no new change came after it.
    std::optional<Undone> Redo(LineStore& store, bool modifiedNow);

    // Forgets every step; `why` is what lies before the next one.
    void Clear(Beginning why);

    bool CanUndo() const { return !Steps.empty(); }
    bool CanRedo() const { return !Redos.empty(); }
    std::size_t StepCount() const { return Steps.size(); }
    Beginning Start() const { return Begins; }
    // The bytes the kept steps hold, by the count that the limit bounds.
    std::size_t MemoryUsed() const { return Used; }

private:
    // One run of changed lines: the `Count` lines from `First` on (as the
    // store stands now) were the `Old` lines before the step.
    struct Piece {
        std::size_t First = 0;
        std::size_t Count = 0;
        std::vector<LineStore::Line> Old;
        std::size_t End() const { return First + Count; }
    };
    struct Step {
        std::vector<Piece> Pieces;  // by First, apart from each other
        bool ModifiedBefore = false;
        std::size_t Bytes = 0;
    };

    void BeforeChange(std::size_t first, std::span<const LineStore::Line> going, std::size_t newCount) override;
    void DropUnchangedPieces();
    static std::size_t BytesOf(const Step& step);
    // Puts the newest step of `from` back on the store and keeps the step
    // that reverses it in `to`.
    std::optional<Undone> TakeBack(LineStore& store, std::deque<Step>& from, std::deque<Step>& to, bool modifiedNow);

    std::size_t MemoryLimit;
    std::deque<Step> Steps;
    std::deque<Step> Redos;  // the steps undone, newest last
    std::size_t Used = 0;
    Beginning Begins = Beginning::Opened;
    // The step being recorded and the store it watches.
    LineStore* Recording = nullptr;
    Step Current;
};

}  // namespace lists
