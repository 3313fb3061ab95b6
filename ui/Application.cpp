#include "ui/Application.h"

#include <cstdint>

#include "ui/Commands.h"
#include "ui/Desktop.h"
#include "ui/Keys.h"
#include "ui/Menu.h"
#include "ui/MenuBar.h"
#include "ui/StatusLine.h"

namespace ui {

namespace {

Rect DesktopRect(Point screen)
{
    return Rect(0, 1, screen.X, std::max(1, screen.Y - 1));
}
Rect MenuBarRect(Point screen)
{
    return Rect(0, 0, screen.X, 1);
}
Rect StatusLineRect(Point screen)
{
    return Rect(0, std::max(0, screen.Y - 1), screen.X, screen.Y);
}

}  // namespace

Application::Application(ScreenBackend& backend) : Program(backend) {}

Application::~Application() = default;

std::unique_ptr<Desktop> Application::InitDesktop(const Rect& r)
{
    return std::make_unique<Desktop>(r);
}

std::unique_ptr<ui::MenuBar> Application::InitMenuBar(const Rect& r)
{
    return std::make_unique<ui::MenuBar>(MenuBarRect(r.Size()), Menu{});
}

std::unique_ptr<ui::StatusLine> Application::InitStatusLine(const Rect& r)
{
    return std::make_unique<ui::StatusLine>(StatusLineRect(r.Size()), std::vector<StatusDef>{});
}

void Application::BuildViews()
{
    if (DeskTop != nullptr)
        return;
    const Point screen = ScreenSize();
    DeskTop = &Insert(InitDesktop(DesktopRect(screen)));
    if (std::unique_ptr<ui::MenuBar> bar = InitMenuBar(GetExtent()))
        MenuBar = &Insert(std::move(bar));
    if (std::unique_ptr<ui::StatusLine> line = InitStatusLine(GetExtent()))
        StatusLine = &Insert(std::move(line));
    // Each view drew itself as it came in: there is nothing to draw again.
}

Desktop& Application::GetDesktop()
{
    // BuildViews has to have run, as it is what sets DeskTop.
    return static_cast<Desktop&>(*DeskTop);
}

Rect Application::GetTileRect()
{
    return DeskTop->GetExtent();
}

void Application::HandleEvent(Event& event)
{
    Program::HandleEvent(event);
    if (event.What == EventKind::KeyDown && DeskTop != nullptr) {
        const std::uint16_t key = event.Key.KeyCode;
        if (key >= kbAlt1 && key <= kbAlt9) {
            Event select = Event::BroadcastEvent(cmSelectWindowNum);
            select.Number = ((key - kbAlt1) >> 8) + 1;
            if (Message(DeskTop, std::move(select)) != nullptr)
                ClearEvent(event);
        }
        return;
    }
    if (event.What != EventKind::Command || DeskTop == nullptr)
        return;
    switch (event.Command) {
        case cmTile: GetDesktop().Tile(GetTileRect()); break;
        case cmCascade: GetDesktop().Cascade(GetTileRect()); break;
        case cmNext: GetDesktop().SelectNextWindow(); break;
        case cmPrev: GetDesktop().SelectPrevWindow(); break;
        default: return;
    }
    ClearEvent(event);
}

void Application::PreviewEvent(Event& event)
{
    if (StatusLine != nullptr && event.Is(EventKind::KeyDown | EventKind::MouseDown))
        StatusLine->HandleEvent(event);
}

void Application::Idle()
{
    // The cast also covers a missing status line, since casting null gives null.
    if (auto* line = dynamic_cast<ui::StatusLine*>(StatusLine))
        line->Update();
}

void Application::LayOut()
{
    const Point screen = ScreenSize();
    SetBounds(Rect(Origin(), Origin() + screen));
    if (MenuBar != nullptr)
        MenuBar->Locate(MenuBarRect(screen));
    if (StatusLine != nullptr)
        StatusLine->Locate(StatusLineRect(screen));
    if (DeskTop != nullptr)
        DeskTop->Locate(DesktopRect(screen));
}

void Application::ScreenResized()
{
    LayOut();
}

}  // namespace ui
