/*
 * Checks which directory is chosen for KARVO.CTL as copies of it appear one after another in a
 * temporary tree. The order of the writes is part of the test: it goes from the place that ranks
 * last to the one that ranks first, so an earlier answer must give way to a later file.
 */
#include <gtest/gtest.h>

#include "archive/ControlFileLocation.h"
#include "tests/support/TempDir.h"

namespace {

using archive::ControlFilePlace;
using karvo::test::TempDir;

TEST(ControlFileLocation, LooksBesideTheProgramThenInTheUserConfigThenTheInstalledDefault)
{
    TempDir root;
    // Ends in a slash because the expected directories are made by joining text, as in bin +
    // "../share/karvo/".
    const std::string bin = root.MakeDirectory("prefix/bin") + "/";
    root.MakeDirectory("home/.config/karvo");
    root.MakeDirectory("xdg/karvo");
    root.MakeDirectory("prefix/share/karvo");
    const std::string xdg = root / "xdg", home = root / "home";
    const auto find = [&](std::string_view xdgValue) {
        return archive::FindControlFile(bin, xdgValue, home, "../share/karvo/");
    };

    // With no file to be found the program's own directory is still returned, marked NotFound.
    EXPECT_EQ(find(xdg), (archive::ControlFileLocation{bin, ControlFilePlace::NotFound}));
    root.Write("prefix/share/karvo/KARVO.CTL", "");
    EXPECT_EQ(find(xdg).Place, ControlFilePlace::InstalledDefault);
    EXPECT_EQ(find(xdg).Directory, bin + "../share/karvo/");
    // XDG_CONFIG_HOME, when set to an absolute path, replaces ~/.config.
    root.Write("home/.config/karvo/KARVO.CTL", "");
    EXPECT_EQ(find(xdg).Place, ControlFilePlace::InstalledDefault);
    EXPECT_EQ(find(""), (archive::ControlFileLocation{home + "/.config/karvo/", ControlFilePlace::UserConfig}));
    EXPECT_EQ(find("relative/dir").Place, ControlFilePlace::UserConfig);
    root.Write("xdg/karvo/KARVO.CTL", "");
    EXPECT_EQ(find(xdg), (archive::ControlFileLocation{xdg + "/karvo/", ControlFilePlace::UserConfig}));
    root.Write("prefix/bin/KARVO.CTL", "");
    EXPECT_EQ(find(xdg), (archive::ControlFileLocation{bin, ControlFilePlace::BesideProgram}));
}

}  // namespace
