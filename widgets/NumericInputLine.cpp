#include "widgets/NumericInputLine.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "ui/Commands.h"
#include "ui/Group.h"
#include "ui/Keys.h"
#include "ui/Label.h"
#include "ui/MessageBox.h"
#include "ui/Program.h"

namespace widgets {

namespace {

constexpr std::size_t LongestShownValue = 20;
constexpr std::size_t LongestBoundText = 40;

// Gives -1 for a character that is no digit in the chosen base, which makes ParseNumber reject the
// whole text.
int DigitValue(char c, bool hex)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (hex && c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (hex && c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

}  // namespace

std::optional<std::int32_t> ParseNumber(const std::string& text)
{
    std::size_t i = 0;
    bool negative = false;
    bool hex = false;
    if (i < text.size() && text[i] == '-') {
        negative = true;
        ++i;
    }
    if (i < text.size() && text[i] == '$') {
        hex = true;
        ++i;
        // The minus may stand on either side of the dollar sign but not on both: in "-$-1" the
        // second one reaches the digit loop and fails.
        if (!negative && i < text.size() && text[i] == '-') {
            negative = true;
            ++i;
        }
    }
    // An empty text, or one with only a sign or a dollar sign, has no digits and is no number.
    if (i == text.size())
        return std::nullopt;
    // The negative range reaches one further, so "-2147483648" is accepted while "2147483648" is
    // not.
    const std::int64_t limit = negative ? 0x80000000LL : 0x7FFFFFFFLL;
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        const int digit = DigitValue(text[i], hex);
        if (digit < 0)
            return std::nullopt;
        value = value * (hex ? 16 : 10) + digit;
        // Tested after each digit, so the 64-bit value cannot overflow however long the text is.
        if (value > limit)
            return std::nullopt;
    }
    return static_cast<std::int32_t>(negative ? -value : value);
}

std::string HexText(std::int32_t value)
{
    static constexpr char Digits[] = "0123456789ABCDEF";
    // Negating as unsigned avoids the overflow that the lowest 32-bit value would cause; its
    // magnitude comes out as 80000000 in hexadecimal.
    std::uint32_t magnitude = value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
    std::string digits;
    // Digits come out lowest first and are put in front. The body runs at least once, so 0 gives
    // "$0"; -31 gives "$-1F".
    do {
        digits.insert(digits.begin(), Digits[magnitude & 0x0F]);
        magnitude >>= 4;
    } while (magnitude != 0);
    return std::string("$") + (value < 0 ? "-" : "") + digits;
}

NumericInputLine::NumericInputLine(const ui::Rect& bounds, int maxLen, std::int32_t lowerBound, std::int32_t upperBound,
                                   std::uint16_t options, RangeErrorReporter reportError)
    : ui::InputLine(bounds, maxLen),
      NumericOptions(options),
      LowerBound(lowerBound),
      UpperBound(upperBound),
      ReportError(std::move(reportError))
{
    if ((NumericOptions & numeric::HexDisplay) != 0)
        NumericOptions |= numeric::HexInput;
    if ((NumericOptions & numeric::EmptyIsZero) != 0)
        SetText("0");
}

std::int32_t NumericInputLine::Number() const
{
    // The dialog reads the value only after the value check has passed, so
    // a text that is not a number is not expected here; it reads as 0.
    return ParseNumber(Data).value_or(0);
}

void NumericInputLine::SetNumber(std::int32_t value)
{
    // The inner max keeps the range valid for std::clamp; if the upper bound is below the lower
    // one, the result is the lower bound.
    value = std::clamp(value, LowerBound, std::max(LowerBound, UpperBound));
    std::string text = (NumericOptions & numeric::HexDisplay) != 0 ? HexText(value) : std::to_string(value);
    text = text.substr(0, LongestShownValue).substr(0, static_cast<std::size_t>(MaxLen));
    Data = text;
    SelectAll(true);
}

bool NumericInputLine::CheckValue()
{
    // The zero is written into the field itself, so a later Number reads the same text that was
    // checked. It still has to lie within the bounds.
    if (Data.empty() && (NumericOptions & numeric::EmptyIsZero) != 0)
        SetText("0");
    const std::optional<std::int32_t> value = ParseNumber(Data);
    return value && LowerBound <= *value && *value <= UpperBound;
}

std::string NumericInputLine::BoundText(std::int32_t bound) const
{
    // With hexadecimal input a bound of 255 reads "255($FF)", otherwise just "255".
    std::string text = std::to_string(bound);
    if ((NumericOptions & numeric::HexInput) != 0)
        text += "(" + HexText(bound) + ")";
    return text.substr(0, LongestBoundText);
}

std::string NumericInputLine::RangeErrorText() const
{
    std::string text;
    if (Owner() != nullptr) {
        const std::vector<ui::View*> views = Owner()->InInsertionOrder();
        for (auto it = views.rbegin(); it != views.rend(); ++it) {
            const auto* label = dynamic_cast<const ui::Label*>(*it);
            if (label != nullptr && label->Link == this) {
                std::string caption = label->Text;
                caption.erase(std::remove(caption.begin(), caption.end(), '~'), caption.end());
                text = "\"" + caption + "\"";
                break;
            }
        }
    }
    return text + "\r\nValue not within range " + BoundText(LowerBound) + " to " + BoundText(UpperBound);
}

void NumericInputLine::ReportRangeError()
{
    if (ReportError) {
        ReportError(RangeErrorText());
        return;
    }
    if (ui::Program* program = GetProgram())
        ui::ShowError(*program, RangeErrorText(), ui::MessageLayout::AsWritten);
}

bool NumericInputLine::Valid(std::uint16_t command)
{
    if (!ui::InputLine::Valid(command))
        return false;
    // Cancelling must work whatever the field holds, and cmValid passes without a look at the
    // number; other commands need a value in range.
    if (command == ui::cmValid || command == ui::cmCancel || CheckValue())
        return true;
    ReportRangeError();
    Select();
    SelectAll(true);
    return false;
}

bool NumericInputLine::FilterKey(ui::KeyEvent& key) const
{
    std::uint8_t c = key.CharCode();
    if (c == 0)
        return false;
    const bool taken = Takes(c);
    key.KeyCode = static_cast<std::uint16_t>((key.KeyCode & 0xFF00) | c);
    return !taken;
}

bool NumericInputLine::Takes(std::uint8_t& c) const
{
    if (c >= 'a' && c <= 'z')
        c = static_cast<std::uint8_t>(c - 0x20);
    if ((c >= '0' && c <= '9') || (c >= 1 && c <= 27))
        return true;
    if (c == '-')
        return LowerBound < 0 && CurPos == 0;
    if (c == '$')
        return (NumericOptions & numeric::HexInput) != 0;
    if (c >= 'A' && c <= 'F')
        return Data.find('$') != std::string::npos;
    return false;
}

bool NumericInputLine::TakesTyped(std::uint8_t& ch) const
{
    return ch >= ' ' && Takes(ch);
}

std::string NumericInputLine::TakenCharacters() const
{
    if ((NumericOptions & numeric::HexInput) != 0)
        return "a number only";
    return LowerBound < 0 ? "digits and a leading minus only" : "digits only";
}

void NumericInputLine::HandleEvent(ui::Event& event)
{
    if (event.What == ui::EventKind::KeyDown) {
        if (event.Key.KeyCode == ui::kbTab || event.Key.KeyCode == ui::kbShiftTab) {
            // Clearing the event keeps the focus from moving on; with a good value the key falls
            // through to the base class.
            if (!CheckValue()) {
                ReportRangeError();
                SelectAll(true);
                ClearEvent(event);
                return;
            }
        } else if (FilterKey(event.Key)) {
            ClearEvent(event);
            return;
        }
    }
    ui::InputLine::HandleEvent(event);
}

}  // namespace widgets
