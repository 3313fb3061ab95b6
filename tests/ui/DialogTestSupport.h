#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ui/Commands.h"
#include "ui/Group.h"
#include "ui/Palette.h"
#include "ui/View.h"

namespace uitest {

// A grey box that ends its modal run on the four closing commands, for
// testing controls on their own.
class ControlBox : public ui::Group {
public:
    explicit ControlBox(const ui::Rect& r) : ui::Group(r) {}
    std::string_view GetPalette() const override { return ui::palette::GrayDialog; }
    void HandleEvent(ui::Event& e) override
    {
        ui::Group::HandleEvent(e);
        if (e.What == ui::EventKind::Command &&
            (e.Command == ui::cmOK || e.Command == ui::cmCancel || e.Command == ui::cmYes || e.Command == ui::cmNo)) {
            EndModal(e.Command);
            ClearEvent(e);
        }
    }
};

// Records the commands and broadcasts that reach it.
class Recorder : public ui::View {
public:
    explicit Recorder(const ui::Rect& r) : ui::View(r) { AcceptEvents(ui::EventKind::Broadcast); }
    void Draw() override {}
    void HandleEvent(ui::Event& e) override
    {
        if (e.What == ui::EventKind::Broadcast || e.What == ui::EventKind::Command)
            Seen.push_back(e.Command);
    }
    std::vector<std::uint16_t> Seen;
};

}  // namespace uitest
