// The game as the Debian package installs it, unpacked into a scratch root by
// `scripts/package --check` (which names the root in ZIPLINE_INSTALLED_ROOT; without it there is
// nothing to look at and the test is skipped): the files a desktop looks for are there, and the
// installed game plays headless from its own assets and shows what the build tree's game shows.

#include <gmock/gmock.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/platform/Paths.h"
#include "package/Pictures.h"
#include "support/GameProcess.h"

namespace {
namespace fs = std::filesystem;
using ::testing::HasSubstr;

TEST(InstalledGameTest, PlaysFromItsOwnAssetsAndShowsWhatTheBuildShows) {
    const char* rootEnv = std::getenv("ZIPLINE_INSTALLED_ROOT");
    if (!rootEnv || !*rootEnv) GTEST_SKIP() << "no installed game (scripts/package --check unpacks one)";
    const fs::path root = rootEnv;
    const fs::path usr = root / "usr";
    for (const char* file : {
             "bin/zipline",
             "share/zipline-rescue/scenes/Game.json",
             "share/applications/com.ziplinerescue.game.desktop",
             "share/metainfo/com.ziplinerescue.game.metainfo.xml",
             "share/icons/hicolor/scalable/apps/com.ziplinerescue.game.svg",
             "share/icons/hicolor/48x48/apps/com.ziplinerescue.game.png",
             "share/icons/hicolor/256x256/apps/com.ziplinerescue.game.png",
             "share/man/man6/zipline.6.gz",
         }) {
        EXPECT_TRUE(fs::is_regular_file(usr / file)) << file;
    }
    zr::test::Picture icon =
        zr::test::ReadPicture((usr / "share/icons/hicolor/48x48/apps/com.ziplinerescue.game.png").string());
    EXPECT_EQ(icon.width, 48);
    EXPECT_EQ(icon.height, 48);

    const std::string exe = (usr / "bin/zipline").string();
    zr::test::Ran version = zr::test::RunCommand("'" + exe + "' --version");
    EXPECT_EQ(version.status, 0);
    EXPECT_THAT(version.output, HasSubstr("Zipline Rescue 1."));

    // The same picture from both games: the home screen after its start-up.
    std::string dir = zr::Paths::MakeTempDir("zipline-installed");
    const std::string args = " --headless --frames 120 --size 270x480 --seed 3 --screenshot ";
    zr::test::Ran installed =
        zr::test::RunCommand("env -u ZIPLINE_ASSETS '" + exe + "'" + args + "'" + dir + "/installed.png'");
    EXPECT_EQ(installed.status, 0) << installed.output;
    EXPECT_THAT(installed.output,
                HasSubstr("ENGINE: assets from " + (usr / "share/zipline-rescue").string() + "\n"));
    zr::test::Ran built = zr::test::RunGame(args + "'" + dir + "/built.png'", "env -u ZIPLINE_ASSETS");
    ASSERT_EQ(built.status, 0) << built.output;
    zr::test::Picture a = zr::test::ReadPicture(dir + "/installed.png");
    EXPECT_EQ(a.width, 270);
    zr::test::Difference d = zr::test::Compare(a, zr::test::ReadPicture(dir + "/built.png"));
    EXPECT_TRUE(zr::test::LooksSame(d)) << "mean difference " << d.mean << ", worst block " << d.worst;
    std::error_code ec;
    fs::remove_all(dir, ec);
}

}  // namespace
