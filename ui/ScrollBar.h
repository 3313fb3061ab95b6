#pragma once

#include "ui/View.h"

namespace ui {

// A vertical (one column wide) or horizontal scroll bar: arrows at the ends,
// the page area between them and the indicator at the position of Value.
// Every change of Value is told to the owner with the cmScrollBarChanged
// broadcast (Subject: the bar). With the PostProcess option the bar also
// answers the keys the focused view leaves alone. Owned by its window.
class ScrollBar : public View {
public:
    explicit ScrollBar(const Rect& bounds);

    void Draw() override;
    void HandleEvent(Event& event) override;
    std::string_view GetPalette() const override;

    void SetParams(int value, int min, int max, int pgStep, int arStep);
    void SetValue(int value);
    void SetRange(int min, int max);
    void SetStep(int pg, int ar);

    bool IsVertical() const { return Size().X == 1; }
    // Where the indicator stands, counted from the first arrow (1 .. length-2).
    int IndicatorPos() const;
    // The parts of the bar: what a click at a local position hits.
    enum class Part { None, ArrowBack, ArrowForward, PageBack, PageForward, Indicator };
    Part PartAt(Point local) const;
    // The change of Value that a click on a part makes.
    int ScrollStep(Part part) const;

    int Value = 0;
    int MinVal = 0;
    int MaxVal = 0;
    int PgStep = 1;
    int ArStep = 1;

private:
    int Length() const;
    void DragIndicator(Event& event);
    void RepeatClicks(Event& event, Part part);
    bool HandleKey(std::uint16_t keyCode);
};

}  // namespace ui
