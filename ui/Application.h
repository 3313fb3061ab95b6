#pragma once

#include <memory>

#include "ui/Program.h"

namespace ui {

class Desktop;
class MenuBar;
class StatusLine;

// The program with its desktop (rows 1 to height-2), menu bar (row 0) and
// status line (last row). It tiles and cascades, selects windows by number
// with Alt-1 to Alt-9 and shows the status line every key and click first.
// The most derived constructor calls BuildViews, so that the menu bar and
// status line come from its own InitMenuBar and InitStatusLine.
class Application : public Program {
public:
    explicit Application(ScreenBackend& backend);
    ~Application() override;

    Desktop& GetDesktop();
    virtual std::unique_ptr<Desktop> InitDesktop(const Rect& r);
    virtual std::unique_ptr<ui::MenuBar> InitMenuBar(const Rect& r);
    virtual std::unique_ptr<ui::StatusLine> InitStatusLine(const Rect& r);
    void BuildViews();

    void HandleEvent(Event& event) override;
    void PreviewEvent(Event& event) override;
    void ScreenResized() override;
    void Idle() override;

    // The rectangle the desktop tiles and cascades in (its extent).
    virtual Rect GetTileRect();

private:
    void LayOut();
};

}  // namespace ui
