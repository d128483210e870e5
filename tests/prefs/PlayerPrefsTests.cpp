/*
 * Tests the preferences as a durable key-value store held in prefs.sqlite in the fixture's data
 * directory. Several tests set values and call Reopen, so that what they read next must have come
 * from disk. Others close the store, change the file through SQLite or file streams, and open it
 * again to see whether single rows are ignored or the whole file is moved aside. The last one
 * checks that values are still kept in memory when no file can be created.
 */
#include <sqlite3.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

#include "engine/base/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "prefs/PrefsFixture.h"

namespace zr::test {
namespace fs = std::filesystem;

namespace {
// Binary mode keeps the bytes unchanged for comparison. A file that cannot be opened gives an
// empty string.
std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Files and folders named prefs.sqlite.bad-* in dir.
std::vector<fs::path> MovedAside(const std::string& dir) {
    std::vector<fs::path> out;
    // The rfind from position 0 is a prefix test. Names with -wal or -shm belong to SQLite's side
    // files and are left out, so one store moved aside counts once even if its side files went
    // with it.
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind("prefs.sqlite.bad-", 0) == 0 &&
            e.path().filename().string().find("-wal") == std::string::npos &&
            e.path().filename().string().find("-shm") == std::string::npos)
            out.push_back(e.path());
    return out;
}
}  // namespace

using PlayerPrefsTest = PrefsFixture;

TEST_F(PlayerPrefsTest, ValuesOfEveryTypeSurviveAReopen) {
    const std::string unicode = "Grüße, 世界 🎁";
    // The length is given because the constructor without it would stop at the NUL and keep only
    // "a".
    const std::string withNul("a\0b", 3);
    PlayerPrefs::SetInt("i", -7);
    PlayerPrefs::SetInt("imax", std::numeric_limits<int>::max());
    PlayerPrefs::SetFloat("f", 0.1f);
    // -0.0f compares equal to 0.0f, so an equality check would miss a lost sign. The check below
    // uses signbit, with a positive default so that a missing key fails as well.
    PlayerPrefs::SetFloat("negzero", -0.0f);
    PlayerPrefs::SetString("s", unicode);
    PlayerPrefs::SetString("nul", withNul);
    PlayerPrefs::SetString("", "empty key");
    // Far larger than one 4096-byte database page, so the value has to be spread over many pages.
    PlayerPrefs::SetString("long", std::string(100000, 'x'));

    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("i", 0), -7);
    EXPECT_EQ(PlayerPrefs::GetInt("imax", 0), std::numeric_limits<int>::max());
    // Exact equality is intended: a float that is widened to double and narrowed again keeps its
    // value.
    EXPECT_EQ(PlayerPrefs::GetFloat("f", 0), 0.1f);
    EXPECT_TRUE(std::signbit(PlayerPrefs::GetFloat("negzero", 1.0f)));
    EXPECT_EQ(PlayerPrefs::GetString("s", ""), unicode);
    EXPECT_EQ(PlayerPrefs::GetString("nul", ""), withNul);
    EXPECT_EQ(PlayerPrefs::GetString("", ""), "empty key");
    EXPECT_EQ(PlayerPrefs::GetString("long", "").size(), 100000u);
    EXPECT_TRUE(PlayerPrefs::CheckIntegrity());
}

TEST_F(PlayerPrefsTest, MissingKeysAndOtherTypesReadAsTheDefault) {
    EXPECT_EQ(PlayerPrefs::GetInt("none", 42), 42);
    EXPECT_EQ(PlayerPrefs::GetFloat("none", 1.5f), 1.5f);
    EXPECT_EQ(PlayerPrefs::GetString("none", "dflt"), "dflt");
    EXPECT_FALSE(PlayerPrefs::HasKey("none"));

    PlayerPrefs::SetString("k", "12");
    EXPECT_TRUE(PlayerPrefs::HasKey("k"));
    // The text "12" is not parsed as a number. The stored type has to match the getter, although
    // HasKey is true for the key whatever its type.
    EXPECT_EQ(PlayerPrefs::GetInt("k", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetFloat("k", -1.0f), -1.0f);
    // A set of another type replaces the value, also on disk.
    PlayerPrefs::SetInt("k", 12);
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("k", -1), 12);
    EXPECT_EQ(PlayerPrefs::GetString("k", "none"), "none");
}

TEST_F(PlayerPrefsTest, DeletesAreDurable) {
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetInt("b", 2);
    PlayerPrefs::SetInt("c", 3);
    PlayerPrefs::DeleteKey("a");
    // Deleting a key that does not exist must have no effect on the others.
    PlayerPrefs::DeleteKey("never-set");
    Reopen();
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_EQ(PlayerPrefs::GetInt("b", 0), 2);
    PlayerPrefs::DeleteAll();
    Reopen();
    EXPECT_TRUE(PlayerPrefs::Entries().empty());
}

TEST_F(PlayerPrefsTest, NonFiniteFloatsAreRefusedAndLogged) {
    PlayerPrefs::SetFloat("f", 2.5f);
    LogCapture log;
    PlayerPrefs::SetFloat("f", std::numeric_limits<float>::quiet_NaN());
    PlayerPrefs::SetFloat("f", std::numeric_limits<float>::infinity());
    // Both refused calls leave the earlier 2.5 in place; a refusal neither clears the key nor
    // stores a substitute.
    EXPECT_EQ(PlayerPrefs::GetFloat("f", 0), 2.5f);
    EXPECT_TRUE(log.contains("PREFS: refused to store a non-finite float under \"f\""));
}

TEST_F(PlayerPrefsTest, EntriesAreSortedWithTheirTypes) {
    PlayerPrefs::SetString("b", "x");
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetFloat("C", 0.5f);
    auto e = PlayerPrefs::Entries();
    ASSERT_EQ(e.size(), 3u);
    // Keys are ordered by character code, so upper-case "C" (67) comes before "a" (97).
    EXPECT_EQ(e[0].key, "C");
    EXPECT_EQ(e[0].type, PrefType::Float);
    EXPECT_EQ(e[1].key, "a");
    EXPECT_EQ(e[1].intValue, 1);
    EXPECT_EQ(e[2].key, "b");
    EXPECT_EQ(e[2].stringValue, "x");
}

TEST_F(PlayerPrefsTest, RowsWrittenByHandAreValidatedOnLoad) {
    PlayerPrefs::SetInt("good", 5);
    // Closed first so that the rows are written while the store is not holding the database, and
    // are met by the next Open.
    PlayerPrefs::Close();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((fs::path(dir()) / "prefs.sqlite").c_str(), &db), SQLITE_OK);
    // The columns are key, type tag and value, with tag 0 for integers. The three rows break one
    // rule each: 9999999999 is above the int maximum of 2147483647, a text sits under the integer
    // tag, and the tag 7 is not accepted.
    ASSERT_EQ(sqlite3_exec(db,
                           "INSERT INTO prefs VALUES ('big', 0, 9999999999);"
                           "INSERT INTO prefs VALUES ('wrongtype', 0, 'text');"
                           "INSERT INTO prefs VALUES ('badtag', 7, 1);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    LogCapture log;
    ASSERT_TRUE(PlayerPrefs::Open(dir()));
    EXPECT_EQ(PlayerPrefs::GetInt("good", 0), 5);
    EXPECT_FALSE(PlayerPrefs::HasKey("big"));
    EXPECT_FALSE(PlayerPrefs::HasKey("wrongtype"));
    EXPECT_FALSE(PlayerPrefs::HasKey("badtag"));
    EXPECT_TRUE(log.contains("PREFS: ignoring stored key \"wrongtype\""));
    EXPECT_TRUE(log.contains("PREFS: ignoring stored key \"big\": 9999999999 is outside the integer range"));
    // Bad rows are skipped one by one. They do not make the file unusable, so it stays in place
    // and "good" is still read.
    EXPECT_TRUE(MovedAside(dir()).empty());
}

// Each case damages the store file in its own way; the store must keep the damaged file under a
// new name, say so, and start empty and working.
TEST_F(PlayerPrefsTest, AnUnusableStoreIsMovedAsideAndAFreshOneStarts) {
    // The damage function gets the path of the closed store file. keepsBytes is false where a
    // folder takes its place, since there are then no file bytes to compare.
    struct Case {
        const char* name;
        void (*damage)(const fs::path& file);
        bool keepsBytes;
    };
    const Case cases[] = {
        {"not a database",
         [](const fs::path& f) {
             std::ofstream(f, std::ios::trunc) << std::string(3000, '#') << "not sqlite";
         },
         true},
        {"damaged pages",
         [](const fs::path& f) {
             // Opening for both reading and writing keeps the rest of the file. Page 1 with the
             // SQLite header stays intact, so the file still looks like a database at first sight.
             // The 400 rows hold 16000 bytes of values alone, so the overwritten range from 4096
             // to 16383 lies within real data.
             std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
             // Pages 2 to 4 (of 4096 bytes) become noise: no valid page header remains.
             io.seekp(4096);
             io << std::string(3 * 4096, '\xA5');
         },
         true},
        {"a folder in its place",
         [](const fs::path& f) {
             fs::remove(f);
             fs::create_directory(f);
         },
         false},
        {"a table of another layout",
         [](const fs::path& f) {
             fs::remove(f);
             sqlite3* db = nullptr;
             sqlite3_open(f.c_str(), &db);
             // This is a sound SQLite file whose table has two columns instead of three, so a
             // check for damage alone would accept it.
             sqlite3_exec(db, "CREATE TABLE prefs (a, b)", nullptr, nullptr, nullptr);
             sqlite3_close(db);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a wiped folder; otherwise files moved aside by earlier cases would
        // be counted too.
        PlayerPrefs::Close();
        fs::remove_all(dir());
        ASSERT_TRUE(PlayerPrefs::Open(dir()));
        // Enough rows to fill several pages.
        for (int i = 0; i < 400; ++i) PlayerPrefs::SetString("key" + std::to_string(i), std::string(40, 'v'));
        PlayerPrefs::Close();
        const fs::path file = fs::path(dir()) / "prefs.sqlite";
        c.damage(file);
        // Read before the store is opened again, because Open moves the file away and creates a
        // new one under the same name.
        const std::string damagedBytes = fs::is_regular_file(file) ? ReadBytes(file) : "";

        LogCapture log;
        EXPECT_TRUE(PlayerPrefs::Open(dir()));
        EXPECT_TRUE(PlayerPrefs::IsPersistent());
        EXPECT_TRUE(log.contains("PREFS: " + file.string() + " cannot be used")) << log.text();
        EXPECT_TRUE(log.contains("moved aside to " + file.string() + ".bad-")) << log.text();
        auto aside = MovedAside(dir());
        ASSERT_EQ(aside.size(), 1u);
        if (c.keepsBytes) {
            // Comparing inside EXPECT_TRUE means that a mismatch prints the short message and not
            // thousands of raw bytes.
            EXPECT_TRUE(ReadBytes(aside[0]) == damagedBytes) << "the kept file differs from the damaged one";
        }
        EXPECT_TRUE(PlayerPrefs::Entries().empty());

        // A write followed by a reopen shows that the replacement file really holds data, and that
        // the empty store above was not just kept in memory.
        PlayerPrefs::SetInt("after", 1);
        Reopen();
        EXPECT_EQ(PlayerPrefs::GetInt("after", 0), 1);
        EXPECT_TRUE(PlayerPrefs::CheckIntegrity());
    }
}

TEST_F(PlayerPrefsTest, WithoutAUsableFileTheRunKeepsValuesInMemory) {
    PlayerPrefs::Close();
    // A data "directory" that is a file: no store file can be created under it.
    const std::string blocked = dir() + "/blocked";
    std::ofstream(blocked) << "x";
    LogCapture log;
    // A false result means that nothing will be saved, not that the store is unusable: the set and
    // get below still work, and IsPersistent tells the two situations apart.
    EXPECT_FALSE(PlayerPrefs::Open(blocked));
    EXPECT_TRUE(log.contains("keeping preferences in memory until it can be written")) << log.text();
    PlayerPrefs::SetInt("a", 3);
    EXPECT_EQ(PlayerPrefs::GetInt("a", 0), 3);
    EXPECT_FALSE(PlayerPrefs::IsPersistent());
}

}  // namespace zr::test
