#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "ui/View.h"

namespace ui {

// Which round of focused-event delivery a group is in: controls that sit in
// the pre- or post-process round (buttons, labels) react differently to a
// plain letter than when they are the focused view.
enum class DeliveryPhase { Focused, PreProcess, PostProcess };

// A view made of subviews. It owns them; they are kept back to front (the
// last one is drawn on top). Keyboard and command events go to the current
// subview in three phases (pre-process views, the current view,
// post-process views); mouse events go to the subview under the pointer;
// broadcasts go to every subview until one clears them.
class Group : public View {
public:
    explicit Group(const Rect& bounds);
    ~Group() override;
    Group* AsGroup() override { return this; }
    const Group* AsGroup() const override { return this; }

    // Inserts on top and takes ownership; a visible selectable view becomes
    // the current one.
    template <class T>
    T& Insert(std::unique_ptr<T> view)
    {
        T& ref = *view;
        InsertView(std::move(view), nullptr);
        return ref;
    }
    // Inserts directly behind target (or on top when target is none).
    View& InsertBefore(std::unique_ptr<View> view, View* target);
    std::unique_ptr<View> Remove(View& view);

    // Subviews back to front.
    const std::vector<std::unique_ptr<View>>& Subviews() const { return Children; }
    // Subviews in the order they were inserted (the Tab and data order).
    std::vector<View*> InInsertionOrder() const;
    View* Current = nullptr;
    // The first subview, from the front, for which pred holds.
    View* FirstThat(const std::function<bool(View&)>& pred) const;
    // Calls action for each subview, back to front. A subview that an
    // earlier action removed (or closed) is skipped; one it inserted is not
    // visited.
    void ForEach(const std::function<void(View&)>& action) const;
    bool IsSubview(const View* view) const;

    void SetCurrent(View* view);
    // Moves the focus to the next (or previous) selectable subview in
    // insertion order, wrapping around.
    void SelectNext(bool forwards);
    bool FocusNext(bool forwards);
    void BringToFront(View& view);
    void PutBehind(View& view, View* target);

    void Draw() override;
    void Redraw() { DrawView(); }
    void HandleEvent(Event& event) override;
    void ChangeBounds(const Rect& bounds) override;
    void SetState(std::uint16_t flag, bool enable) override;
    bool Valid(std::uint16_t command) override;
    std::uint16_t Execute() override;
    void EndModal(std::uint16_t command) override;
    std::uint16_t ExecView(View& view);

    // While above 0 the group does not redraw (several changes, one draw).
    void Lock() { ++LockCount; }
    void Unlock();
    int LockCountForDrawing() const { return LockCount; }

    // The delivery round of the focused event being handled.
    DeliveryPhase Phase = DeliveryPhase::Focused;

protected:
    // Called at the top of every round of Execute's loop, where no event is
    // being handled.
    virtual void BetweenEvents() {}
    void InsertView(std::unique_ptr<View> view, View* target);
    void DeliverFocused(Event& event);

    std::vector<std::unique_ptr<View>> Children;
    std::uint16_t EndState = 0;
    int LockCount = 0;
    std::uint32_t NextSequence = 1;
};

// The help context that the focused views below `root` (itself included)
// give: the deepest one along the chain of current views that has one, 0
// when none has.
std::uint16_t FocusedHelpContext(const View& root);

}  // namespace ui
