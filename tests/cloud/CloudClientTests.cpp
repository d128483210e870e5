// The client and the panel against the real service process: sign-up, the load into the panel,
// saving with its animation, the answers the panel must not take for success, and a service out
// of reach.

#include <sys/stat.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "cloud/CloudServiceProcess.h"
#include "engine/platform/Files.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "prefs/PrefsFixture.h"
#include "services/CloudAccount.h"
#include "services/CloudSaveController.h"
#include "services/CloudSavingPanel.h"
#include "services/PrefInfo.h"
#include "services/PrefInfo1.h"
#include "services/PrefKeys.h"

namespace zr::test {
namespace {

using nlohmann::json;

class CloudClientTest : public PrefsFixture {
protected:
    static void SetUpTestSuite() {
        serviceDir_ = Paths::MakeTempDir("zipline-cloud-service");
        service_ = new CloudServiceProcess();
        ASSERT_TRUE(service_->Start(serviceDir_));
    }
    static void TearDownTestSuite() {
        delete service_;
        service_ = nullptr;
        std::filesystem::remove_all(serviceDir_);
    }
    void SetUp() override {
        PrefsFixture::SetUp();
        ASSERT_TRUE(service_);
        CloudSaveController::ServiceUrl.Set(service_->url());
        StartGame();
    }
    // What a run of the game has: the controller and the (hidden) panel.
    void StartGame() {
        cloud = GameObject::Create("Cloud")->AddComponent<CloudSaveController>();
        GameObject* p = Prefabs::Instantiate("ui/CloudSavingPanel");
        ASSERT_TRUE(p);
        p->SetActive(false);
        Frame();
        panel = CloudSavingPanel::Find();
        ASSERT_TRUE(panel);
    }
    // Signs up a fresh player through the controller's own sign-in.
    std::string SignUp(const std::string& name) {
        bool done = false, ok = false;
        cloud->account()->SignUp(name, "a good password",
                                 [&](bool o, const std::string&) { done = true, ok = o; });
        EXPECT_TRUE(RunFramesUntil([&] { return done; }));
        EXPECT_TRUE(ok);
        return cloud->account()->userId();
    }
    bool PanelShown() const { return panel->gameObject()->activeInHierarchy(); }
    std::string Description() const { return panel->description ? panel->description->text : "<none>"; }
    bool ButtonsShown() const { return panel->buttons && panel->buttons->activeInHierarchy(); }
    void Tap(const std::string& path) {
        GameObject* go = panel->gameObject()->FindChild(path);
        ASSERT_TRUE(go && go->activeInHierarchy()) << path;
        go->GetComponent<Button>()->Click();
    }
    // The cloud button, run until the panel shows what the service answered.
    void OpenFromCloudButton() {
        panel->gameObject()->SetActive(false);
        cloud->LoginWithFB_CloudSave();
        ASSERT_TRUE(RunFramesUntil([&] { return PanelShown(); }));
    }
    // Stores a record as another device of the same player would.
    void SaveRecordAsIs(const std::string& id, const std::string& record) {
        bool done = false;
        std::string message;
        cloud->SetDataToServer(id, CloudSaveController::SaveBody(id, record), [&](const auto& g) {
            done = true;
            message = g.message.value_or("");
        });
        ASSERT_TRUE(RunFramesUntil([&] { return done; }));
        ASSERT_EQ(message, CloudSaveController::kSaved);
    }

    CloudSaveController* cloud = nullptr;
    CloudSavingPanel* panel = nullptr;
    static inline CloudServiceProcess* service_ = nullptr;
    static inline std::string serviceDir_;
};

TEST_F(CloudClientTest, ASaveFromThePanelIsWhatTheNextLoadDescribes) {
    const std::string id = SignUp("player_one");
    OpenFromCloudButton();
    EXPECT_EQ(Description(), "NO SAVE FOUND");
    EXPECT_TRUE(ButtonsShown());

    PrefInfo1* p = PrefInfo1::Instance();
    p->SetCurrentLevel(7, GameMode::Normal);
    p->SetCurrentLevel(2, GameMode::Time);
    p->SetStarOfLevel(3, 3, GameMode::Normal);
    SaveData::PlayMinutes.Set(42);
    PrefInfo::SetCoin(55);

    Tap("Card/Buttons/SaveButton");
    EXPECT_FALSE(ButtonsShown());
    std::vector<std::string> seen;
    ASSERT_TRUE(RunFramesUntil([&] {
        if (seen.empty() || seen.back() != Description()) seen.push_back(Description());
        return !PanelShown();
    }));
    // The animation had begun before the answer closed the panel.
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), "Saving");

    OpenFromCloudButton();
    EXPECT_EQ(Description(), "Date: " + SaveData::ShortDate() + "\nTotal Level: 9\nPlay time: 42 min");
    ASSERT_TRUE(panel->gameData);
    EXPECT_EQ(panel->gameData->userID, id);
    EXPECT_EQ(panel->gameData->Get(SaveData::kCoins), 55);
    EXPECT_EQ(panel->gameData->levelStats[0][5], 3) << "level 3's stars";
}

TEST_F(CloudClientTest, TheSessionOutlivesTheRunInAFileOnlyThePlayerReads) {
    const std::string id = SignUp("player_two");
    const std::string file = Paths::Data(CloudAccount::kSessionFile);
    struct stat st {};
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // A new run: a fresh controller finds the session and answers "/me" with the same player.
    FrameLoop::ResetWorld();
    StartGame();
    ASSERT_TRUE(cloud->signIn().IsLoggedIn());
    bool done = false;
    std::string meId, meName;
    cloud->signIn().Me([&](bool ok, std::string i, std::string n) {
        done = ok;
        meId = i;
        meName = n;
    });
    ASSERT_TRUE(RunFramesUntil([&] { return done; }));
    EXPECT_EQ(meId, id);
    EXPECT_EQ(meName, "player_two");

    // A session the service does not know ends the sign-in rather than being used again.
    std::string text;
    ASSERT_TRUE(Files::Read(file, text));
    json s = json::parse(text);
    s["token"] = std::string(64, 'b');
    { std::ofstream(file, std::ios::trunc) << s.dump(); }
    FrameLoop::ResetWorld();
    StartGame();
    bool answered = false, ok = true;
    cloud->signIn().Me([&](bool o, std::string, std::string) { answered = true, ok = o; });
    ASSERT_TRUE(RunFramesUntil([&] { return answered; }));
    EXPECT_FALSE(ok);
    EXPECT_FALSE(cloud->signIn().IsLoggedIn());
    EXPECT_FALSE(Files::IsFile(file));
}

TEST_F(CloudClientTest, ARecordWithAShortDataArrayShowsNoPlayTime) {
    const std::string id = SignUp("player_three");
    SaveRecordAsIs(id,
                   json{{"date", "1/2/2026"}, {"userID", id}, {"totalLevel", 4}, {"dataArray", {5}}}.dump());
    OpenFromCloudButton();
    EXPECT_EQ(Description(), "Date: 1/2/2026\nTotal Level: 4\nPlay time: 0 min");
}

TEST_F(CloudClientTest, AFailedSaveReturnsToTheDescriptionAndChangesNothingLocal) {
    // Logged out: the cloud button shows nothing.
    cloud->LoginWithFB_CloudSave();
    Seconds(0.5);
    EXPECT_FALSE(PanelShown());

    const std::string id = SignUp("player_four");
    OpenFromCloudButton();
    const std::string synced = SaveData::CloudSyncedAt.Get();

    // The service refuses a save for another player: after the 4 s the panel is back as it was.
    panel->currentId = "999999";
    Tap("Card/Buttons/SaveButton");
    Seconds(CloudSavingPanel::kSavingSeconds + 0.2);
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(Description(), "NO SAVE FOUND");
    EXPECT_TRUE(ButtonsShown());

    // The service out of reach: the panel says so, and the store is as it was.
    panel->currentId = id;
    CloudSaveController::ServiceUrl.Set("http://127.0.0.1:1");
    Tap("Card/Buttons/SaveButton");
    Seconds(1.0);
    EXPECT_EQ(Description().rfind("Saving", 0), 0u) << Description();
    // However the answer and the animation's end fall, the panel ends up saying so.
    EXPECT_TRUE(RunFramesUntil([&] { return Description() == "NO CONNECTION\nNothing was saved"; }))
        << Description();
    EXPECT_TRUE(PanelShown());
    EXPECT_TRUE(ButtonsShown());
    EXPECT_EQ(SaveData::CloudSyncedAt.Get(), synced);
    // Nor did retrieving with no record do anything.
    PrefInfo::SetCoin(12);
    Tap("Card/Buttons/RetrieveButton");
    EXPECT_EQ(PrefInfo::GetCoin(), 12);
}

TEST(CloudAnswers, EachAnswerReadsAsTheClientTakesIt) {
    using GD = CloudSaveController::GameData;
    struct Case {
        const char* what;
        int status;
        std::string body;
        int code;
        std::optional<std::string> data, message;
    };
    const Case cases[] = {
        {"a record as an object", 200, R"({"data":{"a":1}})", 1, R"({"a":1})", "OK"},
        {"a record as text", 200, R"({"data":"{\"a\":1}"})", 1, R"({"a":1})", "OK"},
        {"a null record", 200, R"({"data":null})", 1, "", "OK"},
        {"no data member", 200, R"({})", 1, "", "OK"},
        {"a message with data is a failure", 200, R"({"data":{"a":1},"message":"nope"})", -1, std::nullopt,
         "nope"},
        {"the save answer", 200, R"({"message":"Save data successfully!"})", -1, std::nullopt,
         "Save data successfully!"},
        {"no record", 404, R"({"error":"no record"})", 1, std::nullopt, "NO SAVE"},
        {"a 200 that is not JSON", 200, "<html>", -1, std::nullopt, std::nullopt},
        {"signed out", 401, R"({"error":"sign in first"})", -1, std::nullopt, std::nullopt},
        {"out of reach", 0, "", -1, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        GD g = CloudSaveController::ReadAnswer(c.status, c.body);
        EXPECT_EQ(g.code, c.code) << c.what;
        EXPECT_EQ(g.data, c.data) << c.what;
        EXPECT_EQ(g.message, c.message) << c.what;
        EXPECT_EQ(g.result, c.body) << c.what;
    }
}

}  // namespace
}  // namespace zr::test
