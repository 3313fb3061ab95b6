#include "app/HelpWindow.h"

#include <gtest/gtest.h>

namespace app {
namespace {

// Every line of every help topic is shown whole on a standard 80-column
// terminal: the help window, two columns narrower than the screen, holds
// the text beside its frame and scroll bar.
TEST(HelpLines, EveryLineFitsAnEightyColumnScreen)
{
    const int textColumns = 80 - 2 - HelpFrameColumns;
    for (HelpTopic topic :
         {HelpTopic::ListWindow, HelpTopic::DescriptionEditor, HelpTopic::ArchiveView, HelpTopic::Desktop}) {
        const std::vector<std::string> lines = HelpLines(topic);
        ASSERT_FALSE(lines.empty());
        for (const std::string& line : lines)
            EXPECT_LE(static_cast<int>(line.size()), textColumns)
                << "topic " << static_cast<int>(topic) << ": " << line;
    }
}

}  // namespace
}  // namespace app
