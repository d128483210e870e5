// The player's data folder is named once (ZiplineRescue), and a store left in the nested folder
// of earlier versions moves up into it with everything beside it, never over a newer store.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/platform/Paths.h"
#include "support/SceneFixture.h"

using namespace zr;
namespace fs = std::filesystem;

namespace {

class DataFolderTest : public test::SceneFixture {
protected:
    static void Write(const fs::path& p, const std::string& text) {
        // An ofstream does not create missing folders, so the parents are made first. The
        // temporary stream closes at the end of its statement, which puts the text on disk before
        // the move.
        fs::create_directories(p.parent_path());
        std::ofstream(p) << text;
    }
    // A missing file reads as an empty string, so a comparison with the expected text fails
    // instead of throwing.
    static std::string Read(const fs::path& p) {
        std::ifstream in(p);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

TEST_F(DataFolderTest, TheFolderCarriesTheGamesNameOnce) {
    const char* before = std::getenv("XDG_DATA_HOME");
    // Copied because setenv may invalidate the pointer that getenv returned.
    std::string saved = before ? before : "";
    fs::path home = Paths::MakeTempDir("zipline-xdg");
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    std::string dir = Paths::DefaultDataDir();
    // Restored before the check, so a failure cannot leak the temporary folder into other tests. A
    // variable that was unset is removed again, since unset and empty are different states.
    if (before)
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(dir, (home / "ZiplineRescue").string());
}

TEST_F(DataFolderTest, DataInTheOldNestedFolderMovesUp) {
    struct Case {
        const char* name;
        bool newStore;  // the folder already holds a store of its own
    };
    for (Case c : {Case{"old data only", false}, Case{"a newer store", true}}) {
        SCOPED_TRACE(c.name);
        fs::path dir = Paths::MakeTempDir("zipline-folder");
        fs::path old = dir / "ZiplineRescue";
        Write(old / "prefs.sqlite", "old store");
        // SQLite's write-ahead log can hold committed changes not yet in the main file, so it has
        // to travel with the store.
        Write(old / "prefs.sqlite-wal", "old journal");
        Write(old / "shot-1.png", "picture");
        if (c.newStore) Write(dir / "prefs.sqlite", "new store");

        EXPECT_EQ(Paths::MoveOldDataInto(dir.string()), dir.string());
        if (c.newStore) {
            // With both stores present neither is touched; the old folder disappears only when its
            // contents have moved up.
            EXPECT_EQ(Read(dir / "prefs.sqlite"), "new store");
            EXPECT_EQ(Read(old / "prefs.sqlite"), "old store") << "left alone, never lost";
        } else {
            EXPECT_EQ(Read(dir / "prefs.sqlite"), "old store");
            EXPECT_EQ(Read(dir / "prefs.sqlite-wal"), "old journal");
            EXPECT_EQ(Read(dir / "shot-1.png"), "picture");
            EXPECT_FALSE(fs::exists(old));
        }
    }
}

}  // namespace
