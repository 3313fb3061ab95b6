#include "tests/widgets/EditorInvariants.h"

#include <gtest/gtest.h>

#include <random>

#include "tests/widgets/EditorTestText.h"

namespace widgets {
namespace {

// A long pseudo-random key sequence (fixed seed) over small buffers, so that
// full buffers, undo records and wrapping all come up; the invariants are
// checked after every key.
TEST(EditorInvariants, HoldAfterEveryKeyOfALongRandomSequence)
{
    std::mt19937 random(20260101);
    for (int round = 0; round < 40; ++round) {
        const int size = 8 + static_cast<int>(random() % 120);
        EditorBuffer editor(size, 1 + static_cast<int>(random() % 46), 1 + static_cast<int>(random() % 5));
        editor.Format.RightMargin = 10 + static_cast<int>(random() % 40);
        editor.Format.WordWrap = (round % 2) == 0;
        editor.Format.AutoIndent = (round % 3) == 0;
        editor.SetText(std::string("Line one\r\n  two  \r\n\r\nthree.").substr(0, static_cast<std::size_t>(size)));
        for (int step = 0; step < 600; ++step) {
            const ui::KeyEvent key =
                test::KeyFromBytes(static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random()));
            const std::string before = test::EncodeMarked(editor);
            if (key.KeyCode != 0x0F09)
                editor.HandleKey(key);
            const std::string broken = test::CheckEditorInvariants(editor);
            ASSERT_EQ(broken, "") << "round " << round << " step " << step << " key " << key.KeyCode
                                  << "\nbefore: " << before << "\nafter:  " << test::EncodeMarked(editor) << "\ncolumn "
                                  << editor.Motion.GetCursorColumn();
        }
    }
}

}  // namespace
}  // namespace widgets
