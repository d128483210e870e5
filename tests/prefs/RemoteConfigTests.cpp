/*
 * These tests check how remote values are copied into the preference store and when the pacing is
 * told to reload. Most of them start from one complete set of values, alter a single key and pass
 * the result to `Apply()`, or serve it from a file or a loopback server through `Fetch()`. They
 * then read the store back and look at the count kept by the fixture's reload hook. Together they
 * pin down the rules: a finished copy reloads once, a bad integer ends the copy without a reload,
 * and a failed fetch leaves the store as it was.
 */
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/scene/FrameLoop.h"
#include "prefs/LoopbackServer.h"
#include "prefs/PrefsFixture.h"
#include "services/PrefKeys.h"
#include "services/RemoteConfig.h"

namespace zr::test {
using Json = nlohmann::json;

namespace {

// A complete, valid set of remote values (numbers both as JSON numbers and as text).
Json FullValues() {
    // Each inner pair starts with a string, so the JSON library builds an object from this list
    // and not an array of arrays.
    return {
        {"AdSetting_time_reward", "25"},
        {"AdSetting_time_normal", "30,30,30,30,30"},
        {"AdSetting_play", "3,3,3,3,3"},
        {"AdSetting_level", "2,10,20,40,80"},
        {"level_show_rate", "5,15"},
        {"update_everyweek", 1},
        {"version", "1.4.2"},
        {"ads_inter_allow_setting", "0"},
        {"ads_inter_allow_replay", "0"},
        {"ads_inter_allow_gameover", 0},
        {"ads_inter_allow_wingame", "0"},
        {"timelimitchallenge_level_unlock", "41"},
        {"hardestchallenge_level_unlock", "61"},
        {"limitchallenge_level_unlock", "76"},
        {"Ad_Open_Game", "1"},
        {"OptimizeV7", "0"},
    };
}

class RemoteConfigTest : public PrefsFixture {
protected:
    // The base runs first because it opens the fresh store and resets the remote-value state that
    // the hook is then added to.
    void SetUp() override {
        PrefsFixture::SetUp();
        RemoteConfig::AddReloadHook([this] {
            ++reloads;
            // The pacing reads its settings back from the store when told to reload.
            seenAtReload = PrefKeys::AdSettingTimeReward.Get();
        });
    }
    // The stream is a temporary, so the text is flushed and the file closed before the path is
    // returned. The file lies in the test's data directory and is removed with it.
    std::string WriteFile(const std::string& name, const std::string& text) {
        std::string path = dir() + "/" + name;
        std::ofstream(path) << text;
        return path;
    }
    int reloads = 0;
    // -1 means no reload has happened; it differs from both the default of 15 and the remote value
    // of 25.
    int seenAtReload = -1;
};

}  // namespace

TEST_F(RemoteConfigTest, ACompleteCopyStoresEveryKeyThenReloadsThePacing) {
    EXPECT_TRUE(RemoteConfig::Apply(FullValues()));
    EXPECT_EQ(PrefKeys::AdSettingTimeReward.Get(), 25);
    EXPECT_EQ(PrefKeys::AdSettingTimeNormal.Get(), "30,30,30,30,30");
    EXPECT_EQ(PrefKeys::AdSettingPlay.Get(), "3,3,3,3,3");
    EXPECT_EQ(PrefKeys::AdSettingLevel.Get(), "2,10,20,40,80");
    EXPECT_EQ(PrefKeys::LevelShowRate.Get(), "5,15");
    EXPECT_EQ(PrefKeys::UpdateEveryweek.Get(), 1);
    // Some remote keys are stored under another name: `version` becomes `Version`, and the three
    // challenge keys become `TimeLevelUnlock`, `HardestLevelUnlock` and `LimitLevelUnlock`.
    EXPECT_EQ(PlayerPrefs::GetString("Version", ""), "1.4.2");
    EXPECT_FALSE(PlayerPrefs::HasKey("version"));
    EXPECT_EQ(PrefKeys::AdsInterAllowSetting.Get(), 0);
    EXPECT_EQ(PrefKeys::AdsInterAllowReplay.Get(), 0);
    EXPECT_EQ(PrefKeys::AdsInterAllowGameover.Get(), 0);
    EXPECT_EQ(PrefKeys::AdsInterAllowWingame.Get(), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("TimeLevelUnlock", 0), 41);
    EXPECT_EQ(PlayerPrefs::GetInt("HardestLevelUnlock", 0), 61);
    EXPECT_EQ(PlayerPrefs::GetInt("LimitLevelUnlock", 0), 76);
    EXPECT_EQ(PrefKeys::AdOpenGame.Get(), 1);
    EXPECT_EQ(PrefKeys::OptimizeV7.Get(), 0);
    EXPECT_EQ(reloads, 1);
    // The hook read 25 from the store itself, so the values are written before the hooks run.
    EXPECT_EQ(seenAtReload, 25);
}

TEST_F(RemoteConfigTest, EmptyValuesFollowEachKeysRule) {
    PlayerPrefs::SetString("AdSetting_play", "9,9,9,9,9");
    Json v = FullValues();
    v["level_show_rate"] = "";
    v["AdSetting_play"] = "";
    v["AdSetting_time_reward"] = "";
    v.erase("OptimizeV7");
    EXPECT_TRUE(RemoteConfig::Apply(v));
    // Skipped: the stored value, or the readers' default, stays.
    EXPECT_EQ(PrefKeys::LevelShowRate.Get(), "10,25");
    // The "10,25" above is only the reader's default; nothing was written under the key.
    EXPECT_FALSE(PlayerPrefs::HasKey("level_show_rate"));
    EXPECT_EQ(PrefKeys::AdSettingPlay.Get(), "9,9,9,9,9");
    EXPECT_EQ(PrefKeys::AdSettingTimeReward.Get(), 15);
    // A missing `OptimizeV7` is skipped and the copy still succeeds, whereas a missing
    // `Ad_Open_Game` ends it, as the next test shows.
    EXPECT_FALSE(PlayerPrefs::HasKey("OptimizeV7"));
    EXPECT_EQ(PrefKeys::AdOpenGame.Get(), 1);
    EXPECT_EQ(reloads, 1);
}

// A remote integer that is empty (where empty is not skipped) or not a number ends the copy at
// its key: the keys before it are copied, the keys after it keep their values, no reload.
TEST_F(RemoteConfigTest, ABadIntegerStopsTheCopyAtItsKey) {
    // `key` is the remote name, while `lastCopied` and `firstKept` are names in the store.
    // `lastCopied` is null when the bad key is the first one copied, as no key comes before it.
    struct Case {
        const char* key;
        Json value;  // null: the key is missing
        const char* lastCopied;
        const char* firstKept;
    };
    // The bad values cover trailing text ("15s"), a fraction ("1.0"), a JSON boolean, and
    // 99999999999, which is too large for a 32-bit int.
    const Case cases[] = {
        {"ads_inter_allow_gameover", "x", "ads_inter_allow_replay", "ads_inter_allow_wingame"},
        {"ads_inter_allow_setting", "", "Version", "ads_inter_allow_setting"},
        {"Ad_Open_Game", nullptr, "LimitLevelUnlock", "Ad_Open_Game"},
        {"AdSetting_time_reward", "15s", nullptr, "AdSetting_time_normal"},
        {"OptimizeV7", "1.0", "Ad_Open_Game", "OptimizeV7"},
        {"hardestchallenge_level_unlock", true, "TimeLevelUnlock", "HardestLevelUnlock"},
        {"limitchallenge_level_unlock", "99999999999", "HardestLevelUnlock", "LimitLevelUnlock"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // With the store emptied for each case, `HasKey()` tells exactly what this copy wrote.
        PlayerPrefs::DeleteAll();
        reloads = 0;
        Json v = FullValues();
        if (c.value.is_null())
            v.erase(c.key);
        else
            v[c.key] = c.value;
        LogCapture log;
        EXPECT_FALSE(RemoteConfig::Apply(v));
        if (c.lastCopied) {
            EXPECT_TRUE(PlayerPrefs::HasKey(c.lastCopied));
        }
        EXPECT_FALSE(PlayerPrefs::HasKey(c.firstKept));
        // `OptimizeV7` comes last in the copy, so its absence shows that copying did not resume
        // after the bad key.
        EXPECT_FALSE(PlayerPrefs::HasKey("OptimizeV7"));
        EXPECT_EQ(reloads, 0);
        EXPECT_TRUE(log.contains(std::string("REMOTE: \"") + c.key + "\" is not an integer")) << log.text();
    }
}

TEST_F(RemoteConfigTest, IntegersAreReadAsDecimalText) {
    struct Case {
        Json value;
        int stored;
    };
    // Spaces around the number, a sign and leading zeros are accepted, and a JSON number works
    // like its text.
    const Case cases[] = {{"42", 42}, {" 42 ", 42}, {"+7", 7}, {"-3", -3}, {"007", 7}, {20, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.dump());
        Json v = FullValues();
        v["hardestchallenge_level_unlock"] = c.value;
        EXPECT_TRUE(RemoteConfig::Apply(v));
        EXPECT_EQ(PrefKeys::HardestLevelUnlock.Get(), c.stored);
    }
}

TEST_F(RemoteConfigTest, AFailedFetchChangesNothing) {
    PlayerPrefs::SetString("Version", "1.1.0");
    const std::string notAnObject = WriteFile("list.json", "[1, 2, 3]");
    const std::string broken = WriteFile("broken.json", "{\"version\": ");
    // Nesting far past the readers' limit, which would run a recursive reader out of stack.
    const std::string deep = WriteFile("deep.json", "{\"version\": " + std::string(100000, '[') + "}");
    for (const std::string& source : {dir() + "/missing.json", notAnObject, broken, deep}) {
        SCOPED_TRACE(source);
        RemoteConfig::SetSource(source);
        LogCapture log;
        RemoteConfig::Fetch();
        // No frame has run since `Fetch()`, so a local source must report its failure before the
        // call returns.
        EXPECT_EQ(RemoteConfig::LastStatus(), RemoteConfig::Status::Failed);
        EXPECT_TRUE(log.contains("REMOTE: FAIL TO LOAD")) << log.text();
    }
    // The one entry is the `Version` set above: neither the failed copies nor `SetSource()` added
    // anything to the store.
    EXPECT_EQ(PlayerPrefs::Entries().size(), 1u);
    EXPECT_EQ(PlayerPrefs::GetString("Version", ""), "1.1.0");
    EXPECT_EQ(reloads, 0);
}

TEST_F(RemoteConfigTest, ALocalFileIsCopiedAtOnce) {
    RemoteConfig::SetSource(WriteFile("remote.json", FullValues().dump()));
    RemoteConfig::Fetch();
    EXPECT_EQ(RemoteConfig::LastStatus(), RemoteConfig::Status::Applied);
    EXPECT_EQ(PlayerPrefs::GetString("Version", ""), "1.4.2");
    EXPECT_EQ(reloads, 1);
}

TEST_F(RemoteConfigTest, ValuesFetchedOverHttpArriveOnALaterFrame) {
    LoopbackServer srv;
    int served = 0;
    srv.server().Get("/config", [&](const httplib::Request&, httplib::Response& res) {
        ++served;
        res.set_content(FullValues().dump(), "application/json");
    });
    srv.server().Get("/down", [](const httplib::Request&, httplib::Response& res) { res.status = 503; });
    ASSERT_TRUE(srv.Start());

    // The address is a setting in the store.
    PlayerPrefs::SetString(RemoteConfig::kSourceKey, srv.Url("/config"));
    StartUnowned(RemoteConfig::FetchAndApply(4.0f));
    // Capturing starts after the first request is under way, so the pending line can only come
    // from the second `Fetch()`.
    LogCapture log;
    RemoteConfig::Fetch();
    EXPECT_TRUE(log.contains("REMOTE: PENDING"));
    EXPECT_EQ(RemoteConfig::LastStatus(), RemoteConfig::Status::Pending);
    EXPECT_FALSE(PlayerPrefs::HasKey("Version"));
    ASSERT_TRUE(RunFramesUntil([] { return RemoteConfig::LastStatus() != RemoteConfig::Status::Pending; }));
    EXPECT_EQ(RemoteConfig::LastStatus(), RemoteConfig::Status::Applied);
    EXPECT_EQ(PlayerPrefs::GetString("Version", ""), "1.4.2");
    // The second `Fetch()` joined the pending state and sent no request of its own.
    EXPECT_EQ(served, 1);
    EXPECT_EQ(reloads, 1);

    RemoteConfig::SetSource(srv.Url("/down"));
    // This differs from the served 1.4.2, so a copy made by mistake would show.
    PlayerPrefs::SetString("Version", "2.0.0");
    RemoteConfig::Fetch(4.0f);
    ASSERT_TRUE(RunFramesUntil([] { return RemoteConfig::LastStatus() != RemoteConfig::Status::Pending; }));
    EXPECT_EQ(RemoteConfig::LastStatus(), RemoteConfig::Status::Failed);
    EXPECT_TRUE(log.contains("REMOTE: FAIL TO LOAD " + srv.Url("/down") + " (status 503)")) << log.text();
    EXPECT_EQ(PlayerPrefs::GetString("Version", ""), "2.0.0");
    EXPECT_EQ(reloads, 1);
}

TEST_F(RemoteConfigTest, WithoutASourceNothingIsFetched) {
    EXPECT_EQ(RemoteConfig::Source(), "");
    // With no source there is no request to wait for, so the result is null and the status stays
    // `None`, not `Failed`.
    EXPECT_EQ(RemoteConfig::Fetch(), nullptr);
    EXPECT_EQ(RemoteConfig::LastStatus(), RemoteConfig::Status::None);
    EXPECT_TRUE(PlayerPrefs::Entries().empty());
}

}  // namespace zr::test
