#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "ui/InputLine.h"

namespace widgets {

// Option bits of a numeric input line.
namespace numeric {
constexpr std::uint16_t HexInput = 0x0001;     // "$" and hexadecimal digits may be typed
constexpr std::uint16_t EmptyIsZero = 0x0002;  // an empty field counts as "0"
constexpr std::uint16_t HexDisplay = 0x0004;   // values are shown in hexadecimal (implies HexInput)
}  // namespace numeric

// Shows the range error to the user. Without one the field shows the text
// itself in an error box with an OK button.
using RangeErrorReporter = std::function<void(const std::string& message)>;

// A one-line field for a whole number between two bounds, owned by its
// dialog, which exchanges it as a signed 32-bit number through Number and
// SetNumber; a value outside the bounds
// keeps the focus in the field and keeps the dialog from closing with OK.
class NumericInputLine : public ui::InputLine {
public:
    NumericInputLine(const ui::Rect& bounds, int maxLen, std::int32_t lowerBound, std::int32_t upperBound,
                     std::uint16_t options, RangeErrorReporter reportError = {});

    void HandleEvent(ui::Event& event) override;
    // The value as the dialog reads it back (after the value check passed).
    std::int32_t Number() const;
    // Shows the value, clamped to the bounds, and selects it.
    void SetNumber(std::int32_t value);
    bool Valid(std::uint16_t command) override;

    virtual bool CheckValue();
    virtual void ReportRangeError();
    // The text of the range error box.
    std::string RangeErrorText() const;

    std::uint16_t NumericOptions = 0;
    std::int32_t LowerBound = 0;
    std::int32_t UpperBound = 0;

protected:
    bool TakesTyped(std::uint8_t& ch) const override;
    std::string TakenCharacters() const override;

private:
    // Swallows the key (true) when the field does not take it.
    bool FilterKey(ui::KeyEvent& key) const;
    // Whether the field takes the character (a letter made upper case).
    bool Takes(std::uint8_t& c) const;
    std::string BoundText(std::int32_t bound) const;

    RangeErrorReporter ReportError;
};

// A text read as a signed 32-bit number: decimal, or hexadecimal after a
// "$" ("-$1F" and "$-1F" are both minus 31). Nothing when it is not one.
std::optional<std::int32_t> ParseNumber(const std::string& text);
// The hexadecimal display form: "$" and the digits, "$-" for negative values.
std::string HexText(std::int32_t value);

}  // namespace widgets
