#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

namespace widgets {

// Requests the description editor raises when it needs a parameter or has to
// tell the user something. The answer is a command number; Cancel (11) ends
// the operation that asked.
namespace request {
constexpr std::uint16_t OutOfMemory = 0;        // the buffer could not be allocated, or an insertion does not fit
constexpr std::uint16_t Find = 7;               // Text: find text, Options: search options
constexpr std::uint16_t Replace = 9;            // Text, ReplaceText, Options
constexpr std::uint16_t JumpToLine = 11;        // Text: the jump-to-line text
constexpr std::uint16_t ReformatDocument = 13;  // Options: the option word
constexpr std::uint16_t CannotWrap = 15;        // no place to break a line
constexpr std::uint16_t RightMargin = 17;       // Text: the margin in decimal
constexpr std::uint16_t TabSettings = 18;       // Text: the tab settings
constexpr std::uint16_t WordTooLong = 19;       // a single word runs past the right margin
constexpr std::uint16_t BufferFull = 20;        // a command stopped short because the text is at its limit
constexpr std::uint16_t PasteCut = 21;  // Options: the pasted characters that did not fit, Accepted: those that went in
constexpr std::uint16_t UndoDropped = 22;  // the undo record gave way to typed or pasted text
}  // namespace request

// The record handed with a request. It holds copies, so an answer other than
// Cancel is the only way its contents can flow back into the editor.
struct EditorRequest {
    std::uint16_t Code = 0;
    std::string Text;
    std::string ReplaceText;
    std::uint16_t Options = 0;
    int Accepted = 0;
};

// Answers a request with a command number. An empty hook answers Cancel at
// once and shows nothing.
using EditorRequestHook = std::function<std::uint16_t(EditorRequest&)>;

constexpr std::uint16_t RequestCancelled = 11;

// The editor's way to its owner: asks through the hook; an empty hook
// answers Cancel.
class EditorRequests {
public:
    explicit EditorRequests(EditorRequestHook hook = {}) : Hook(std::move(hook)) {}

    std::uint16_t Ask(EditorRequest& request) const { return Hook ? Hook(request) : RequestCancelled; }
    std::uint16_t Ask(std::uint16_t code) const
    {
        EditorRequest request;
        request.Code = code;
        return Ask(request);
    }

private:
    EditorRequestHook Hook;
};

}  // namespace widgets
