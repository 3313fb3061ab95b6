#include "widgets/EditorBuffer.h"

#include <gtest/gtest.h>

#include "tests/widgets/EditorTestText.h"

namespace widgets {
namespace {

using test::EncodeMarked;
using test::LoadMarked;

TEST(EditorBuffer, Smoke)
{
    EditorBuffer editor = test::MakeDescriptionEditor();
    LoadMarked(editor, "AB|C");
    EXPECT_EQ(EncodeMarked(editor), "AB|C");
}

}  // namespace
}  // namespace widgets
