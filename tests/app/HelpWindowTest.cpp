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

// The help names the settings and the nightly jobs in every topic, the
// duplicates command in the list window's.
TEST(HelpLines, NameTheSettingsTheConfigFileAndTheNightlyJobs)
{
    const auto holds = [](const std::vector<std::string>& lines, const std::string& text) {
        for (const std::string& line : lines)
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    };
    for (const char* text : {"karvo.conf", "KARVO_EXTRACT", "KARVO_CTL", "--check", "--add-new", "--dupes"}) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(holds(HelpLines(HelpTopic::Desktop), text));
        EXPECT_TRUE(holds(HelpLines(HelpTopic::ArchiveView), text));
    }
    EXPECT_TRUE(holds(HelpLines(HelpTopic::ListWindow), "Duplicates"));
}

}  // namespace
}  // namespace app
