#include "ui/MessageBox.h"

#include <array>
#include <memory>
#include <vector>

#include "ui/Button.h"
#include "ui/Commands.h"
#include "ui/Dialog.h"
#include "ui/Program.h"
#include "ui/StaticText.h"

namespace ui {

namespace {

// Indexed by the low two bits of the options, so the order must match the values mfWarning to
// mfConfirmation.
constexpr std::array<const char*, 4> Titles = {"Warning", "Error", "Information", "Confirm"};

struct ButtonKind {
    std::uint16_t Flag;
    const char* Title;
    std::uint16_t Command;
};
// Table order is screen order from left to right, and the first entry whose flag is set becomes
// the default button.
constexpr std::array<ButtonKind, 4> Buttons = {{
    {mfYesButton, "~Y~es", cmYes},
    {mfNoButton, "~N~o", cmNo},
    {mfOKButton, "O~K~", cmOK},
    {mfCancelButton, "Cancel", cmCancel},
}};

constexpr int ButtonWidth = 10;
constexpr int ButtonGap = 2;

std::unique_ptr<Dialog> BuildBox(const Rect& bounds, std::string text, std::uint16_t options)
{
    auto dialog = std::make_unique<Dialog>(bounds, Titles[options & 0x3]);
    const Point size = dialog->Size();
    dialog->Insert(std::make_unique<StaticText>(Rect(3, 2, size.X - 2, size.Y - 3), std::move(text)));
    std::vector<const ButtonKind*> chosen;
    for (const ButtonKind& kind : Buttons)
        if (options & kind.Flag)
            chosen.push_back(&kind);
    const int total = static_cast<int>(chosen.size()) * (ButtonWidth + ButtonGap) - ButtonGap;
    int x = (size.X - total) / 2;
    Button* first = nullptr;
    for (const ButtonKind* kind : chosen) {
        const std::uint8_t flags = first == nullptr ? bfDefault : bfNormal;
        auto& button = dialog->Insert(std::make_unique<Button>(Rect(x, size.Y - 3, x + ButtonWidth, size.Y - 1),
                                                               kind->Title, kind->Command, flags));
        if (first == nullptr)
            first = &button;
        x += ButtonWidth + ButtonGap;
    }
    if (first != nullptr)
        first->Select();
    return dialog;
}

}  // namespace

std::string FormatMessage(std::string_view text, std::initializer_list<long> args)
{
    std::string out;
    auto next = args.begin();
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The length test keeps text[i + 1] in range, so a "%" at the very end is copied as it is.
        if (text[i] != '%' || i + 1 >= text.size()) {
            out.push_back(text[i]);
            continue;
        }
        const char kind = text[i + 1];
        if (kind == '%') {
            out.push_back('%');
            ++i;
        } else if (kind == 'd' && next != args.end()) {
            out += std::to_string(*next++);
            ++i;
        } else {
            // Only the "%" is written; the next pass copies the character after it, so "%x" comes
            // out whole.
            out.push_back('%');
        }
    }
    return out;
}

std::uint16_t MessageBoxRect(Program& program, const Rect& bounds, std::string_view text, std::uint16_t options,
                             std::initializer_list<long> args)
{
    return program.ExecuteDialog(BuildBox(bounds, FormatMessage(text, args), options));
}

std::uint16_t MessageBox(Program& program, std::string_view text, std::uint16_t options,
                         std::initializer_list<long> args)
{
    auto dialog = BuildBox(Rect(0, 0, 40, 9), FormatMessage(text, args), options);
    dialog->SetOptions(dialog->Options() | option::Centered);
    return program.ExecuteDialog(std::move(dialog));
}

namespace {

constexpr char CentreMark = '\x03';
constexpr char BoxLineBreak = '\r';

// Plain text in the box's own form: every "%" doubled, each line (the text
// between "\n"s) after the centring mark when it is centred, the lines
// joined by the box's line break.
std::string BoxText(std::string_view text, MessageLayout layout)
{
    std::string out;
    out.reserve(text.size() + 8);
    bool lineStart = true;
    for (const char c : text) {
        if (lineStart && layout == MessageLayout::Centred)
            out.push_back(CentreMark);
        lineStart = c == '\n';
        if (lineStart) {
            out.push_back(BoxLineBreak);
            continue;
        }
        out.push_back(c);
        if (c == '%')
            out.push_back('%');
    }
    if (lineStart && layout == MessageLayout::Centred)
        out.push_back(CentreMark);
    return out;
}

}  // namespace

std::uint16_t Ask(Program& program, std::string_view text, std::uint16_t options, MessageLayout layout)
{
    return MessageBox(program, BoxText(text, layout), options);
}

std::uint16_t AskIn(Program& program, const Rect& bounds, std::string_view text, std::uint16_t options,
                    MessageLayout layout)
{
    return MessageBoxRect(program, bounds, BoxText(text, layout), options);
}

void ShowWarning(Program& program, std::string_view text, MessageLayout layout)
{
    Ask(program, text, mfWarning | mfOKButton, layout);
}

void ShowError(Program& program, std::string_view text, MessageLayout layout)
{
    Ask(program, text, mfError | mfOKButton, layout);
}

void ShowInformation(Program& program, std::string_view text, MessageLayout layout)
{
    Ask(program, text, mfInformation | mfOKButton, layout);
}

}  // namespace ui
