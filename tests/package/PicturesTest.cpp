// The README's pictures (docs/pictures/) are what scripts/screenshots makes today: each one made
// afresh from its script and compared by size and a coarse difference, the animation by its
// first frame and its length. A change to a screen that shows in them fails here until the
// pictures are made again.

#include <gmock/gmock.h>

#include <filesystem>
#include <set>
#include <string>

#include "engine/platform/Paths.h"
#include "package/Pictures.h"
#include "support/GameProcess.h"

namespace {
namespace fs = std::filesystem;

std::set<std::string> Pngs(const fs::path& dir) {
    std::set<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec))
        if (e.path().extension() == ".png") names.insert(e.path().filename().string());
    return names;
}

TEST(ReadmePicturesTest, AreWhatTheScreenshotScriptMakesToday) {
    const fs::path source = ZIPLINE_SOURCE_DIR;
    const fs::path committed = source / "docs" / "pictures";
    std::string fresh = zr::Paths::MakeTempDir("zipline-pictures");
    zr::test::Ran r = zr::test::RunCommand("cd '" + source.string() + "' && ZIPLINE='" + ZIPLINE_BINARY +
                                           "' scripts/screenshots '" + fresh + "'");
    ASSERT_EQ(r.status, 0) << r.output;

    const std::string remake = " (scripts/screenshots makes them again)";
    std::set<std::string> made = Pngs(fresh);
    EXPECT_EQ(made, Pngs(committed)) << "the committed pictures are not the ones the scripts make" << remake;
    EXPECT_TRUE(made.count("solve.png"));
    for (const std::string& name : made) {
        SCOPED_TRACE(name);
        std::string now = (fs::path(fresh) / name).string(), then = (committed / name).string();
        zr::test::Difference d = zr::test::Compare(zr::test::ReadPicture(now), zr::test::ReadPicture(then));
        EXPECT_TRUE(zr::test::LooksSame(d))
            << name << " has changed: same size " << d.sameSize << ", mean difference " << d.mean
            << ", worst block " << d.worst << remake;
        EXPECT_EQ(zr::test::AnimationFrames(now), zr::test::AnimationFrames(then)) << remake;
    }
    std::error_code ec;
    fs::remove_all(fresh, ec);
}

}  // namespace
