// Where the game reads its assets from, as a person installing or unpacking it would see: a copy of
// the executable in some prefix's bin/ plays from that prefix's share/zipline-rescue/, --assets and
// ZIPLINE_ASSETS still choose another folder, and without an installed folder the build tree's
// assets serve.

#include <gmock/gmock.h>

#include <filesystem>
#include <string>

#include "engine/platform/Paths.h"
#include "support/GameProcess.h"

namespace {
namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

class AssetLookupTest : public ::testing::Test {
protected:
    void SetUp() override {
        prefix = zr::Paths::MakeTempDir("zipline-prefix");
        fs::create_directories(fs::path(prefix) / "bin");
        exe = prefix + "/bin/zipline";
        std::error_code ec;
        // The same file under another name: the executable's own folder is what counts.
        fs::create_hard_link(ZIPLINE_BINARY, exe, ec);
        if (ec) fs::copy_file(ZIPLINE_BINARY, exe);
        share = prefix + "/share/zipline-rescue";
        fs::create_directories(share);
        fs::copy(std::string(ZIPLINE_SOURCE_DIR) + "/assets", share, fs::copy_options::recursive);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(prefix, ec);
    }
    zr::test::Ran Run(const std::string& args, const std::string& env = "") {
        return zr::test::RunCommand("env -u ZIPLINE_ASSETS " + env + " '" + exe +
                                    "' --headless --frames 30 " + args);
    }
    std::string prefix, exe, share;
};

TEST_F(AssetLookupTest, AnInstalledCopyPlaysFromItsOwnShareFolder) {
    zr::test::Ran r = Run("--screenshot '" + prefix + "/shot.png'");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_THAT(r.output, HasSubstr("ENGINE: assets from " + share + "\n"));
    EXPECT_TRUE(fs::is_regular_file(prefix + "/shot.png"));
}

TEST_F(AssetLookupTest, TheOptionAndTheVariableChooseAnotherFolder) {
    std::string other = prefix + "/other";
    fs::rename(share, other);
    // An installed folder stays beside the executable: the option and the variable win over it.
    fs::create_directories(share + "/scenes");
    struct Case {
        std::string env, args, expected;
    };
    for (const Case& c : {
             Case{"", "--assets '" + other + "'", "ENGINE: assets from " + other + "\n"},
             Case{"ZIPLINE_ASSETS='" + other + "'", "", "ENGINE: assets from " + other + " (ZIPLINE_ASSETS)"},
             // The option wins over the variable.
             Case{"ZIPLINE_ASSETS=/nowhere", "--assets '" + other + "'",
                  "ENGINE: assets from " + other + "\n"},
         }) {
        SCOPED_TRACE(c.env + " " + c.args);
        zr::test::Ran r = Run(c.args, c.env);
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_THAT(r.output, HasSubstr(c.expected));
        EXPECT_THAT(r.output, Not(HasSubstr("assets from " + share)));
    }
}

TEST_F(AssetLookupTest, WithoutAnInstalledFolderTheBuildTreesAssetsServe) {
    fs::remove_all(prefix + "/share");
    zr::test::Ran r = Run("");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_THAT(r.output,
                HasSubstr("ENGINE: assets from " + (fs::path(ZIPLINE_SOURCE_DIR) / "assets").string()));
}

}  // namespace
