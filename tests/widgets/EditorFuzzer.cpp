#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/widgets/EditorInvariants.h"
#include "widgets/EditorBuffer.h"

namespace {

void Check(const std::string& broken)
{
    if (!broken.empty()) {
        std::fprintf(stderr, "invariant broken: %s\n", broken.c_str());
        std::abort();
    }
}

}  // namespace

// Input: buffer size, view size, margin and flags, then key pairs.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 4)
        return 0;
    const int bufferSize = 1 + data[0] % 200;
    widgets::EditorBuffer editor(bufferSize, 1 + data[1] % 46, 1 + (data[1] >> 6) % 5);
    editor.Format.RightMargin = data[2] % 80;
    editor.Format.WordWrap = (data[3] & 1) != 0;
    editor.Format.AutoIndent = (data[3] & 2) != 0;
    editor.Edit.Overwrite = (data[3] & 4) != 0;
    std::size_t i = 4;
    if ((data[3] & 8) != 0) {
        const std::size_t textLength = std::min<std::size_t>(size - i, data[3] >> 4);
        editor.SetText(std::string(reinterpret_cast<const char*>(data + i), textLength));
        i += textLength;
    }
    // The state after every key, read in place; the text and the data
    // record, which take copies, once the keys are done.
    for (; i + 1 < size; i += 2) {
        const ui::KeyEvent key = widgets::test::KeyFromBytes(data[i], data[i + 1]);
        if (key.KeyCode != 0x0F09)
            editor.HandleKey(key);
        Check(widgets::test::CheckEditorState(editor));
    }
    Check(widgets::test::CheckEditorInvariants(editor));
    return 0;
}
