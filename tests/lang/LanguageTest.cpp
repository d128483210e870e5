// The language manager and its text components: loading a language's file, the lookups, a change
// of language reaching every registered text, the web path, and files that are broken.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/platform/HttpClient.h"
#include "engine/platform/Paths.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/StreamingAssets.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "prefs/LoopbackServer.h"
#include "services/LanguageComponent.h"
#include "services/LanguageManager.h"
#include "services/PrefInfo.h"
#include "support/ProblemLog.h"
#include "support/SceneFixture.h"

namespace zr::test {
namespace {

const char* kEnglish = R"({"items": [
    {"key": "play", "value": "PLAY"},
    {"key": "level_n", "value": "LEVEL {0}"},
    {"key": "Two_Lines", "value": "WELL-n-DONE"}]})";
const char* kJapanese = R"({"items": [
    {"key": "play", "value": "プレイ"},
    {"key": "level_n", "value": "レベル{0}"},
    {"key": "two_lines", "value": "よく-n-できました"}]})";

class LanguageTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        PlayerPrefs::DeleteAll();
        folder = Paths::MakeTempDir("zipline-lang");
        StreamingAssets::SetPath(folder);
        Write("EN_Language_Data.json", kEnglish);
        Write("JP_Language_Data.json", kJapanese);
    }
    void TearDown() override {
        StreamingAssets::SetPath("");
        std::filesystem::remove_all(folder);
        SceneFixture::TearDown();
    }
    void Write(const std::string& name, const std::string& text) const {
        std::ofstream(folder + "/" + name, std::ios::binary) << text;
    }
    static LanguageManager* NewManager(const std::string& name = "Language") {
        auto* go = GameObject::Create(name);
        return go->AddComponent<LanguageManager>();
    }
    // A text widget with a language key, as a prefab places it.
    static Text* Label(const std::string& key, const std::string& authored) {
        auto* go = GameObject::Create("Label_" + key);
        auto* t = go->AddComponent<Text>();
        t->text = authored;
        go->AddComponent<LanguageComponent>()->key = key;
        // The key is set after the component came to life: fill again, as the prefab loader would.
        go->GetComponent<LanguageComponent>()->ReCheck();
        return t;
    }

    std::string folder;
};

TEST_F(LanguageTest, LooksUpKeysInAnyCaseWithLineBreaksAndDefaults) {
    LanguageManager* lang = NewManager();
    Frame();
    ASSERT_TRUE(lang->isReady);
    EXPECT_EQ(lang->LookUp("PLAY", "x"), "PLAY");
    EXPECT_EQ(lang->LookUp("two_lines", "x"), "WELL\nDONE");
    EXPECT_EQ(lang->LookUp("TWO_LINES", "x"), "WELL\nDONE");
    EXPECT_EQ(lang->LookUp("missing", "NOT-n-HERE"), "NOT\nHERE");
    EXPECT_EQ(LanguageComponent::Say({"level_n", "LEVEL {0}", {"7"}}), "LEVEL 7");
    // A mark without a value stays as written; a plain text has no key and shows as given.
    EXPECT_EQ(LanguageComponent::Format("{0}/{1}", {"3"}), "3/{1}");
    EXPECT_EQ(LanguageComponent::Say("12m"), "12m");
}

TEST_F(LanguageTest, ChangingLanguageStoresTheChoiceAndRefreshesEveryShownText) {
    LanguageManager* lang = NewManager();
    Text* play = Label("play", "PLAY?");
    Text* two = Label("two_lines", "");
    Text* level = Label("level_n", "");
    LanguageComponent::Show(level, {"level_n", "LEVEL {0}", {"5"}});
    Frame();
    EXPECT_EQ(play->text, "PLAY");
    EXPECT_EQ(level->text, "LEVEL 5");

    lang->ChangeLanguage(2);
    EXPECT_EQ(PrefInfo::GetLanguage(), 2);
    EXPECT_EQ(lang->shownLanguage(), Language::JP);
    EXPECT_EQ(play->text, "プレイ");
    EXPECT_EQ(two->text, "よく\nできました");
    EXPECT_EQ(level->text, "レベル5");

    // A value outside the list changes nothing.
    lang->ChangeLanguage(9);
    EXPECT_EQ(PrefInfo::GetLanguage(), 2);
    EXPECT_EQ(play->text, "プレイ");

    // The choice holds for the next start: a new manager loads the stored language.
    FrameLoop::ResetWorld();
    LanguageManager* next = NewManager();
    Text* again = Label("play", "");
    Frame();
    EXPECT_EQ(next->shownLanguage(), Language::JP);
    EXPECT_EQ(again->text, "プレイ");
}

TEST_F(LanguageTest, WithoutATableTextsShowTheirDefaultsAndASecondManagerRemovesItself) {
    // No file at all for the stored language nor for English: the authored texts stay.
    std::filesystem::remove(folder + "/EN_Language_Data.json");
    LanguageManager* first = NewManager();
    Text* play = Label("play", "PLAY (DEFAULT)");
    Frame();
    EXPECT_EQ(play->text, "PLAY (DEFAULT)");

    Write("EN_Language_Data.json", kEnglish);
    first->LoadLocalizedText("EN_Language_Data.json");
    first->RefreshAll();
    EXPECT_EQ(play->text, "PLAY");

    LanguageManager* second = NewManager("Language (later scene)");
    GameObject* secondObject = second->gameObject();
    Ref<GameObject> gone = secondObject;
    Frame();
    EXPECT_FALSE(gone);
    EXPECT_EQ(LanguageManager::Instance, first);
    EXPECT_EQ(first->LookUp("play", ""), "PLAY");
}

TEST_F(LanguageTest, AKeyGivenTwiceKeepsTheLaterTextAndTheLoadCompletes) {
    Write("JP_Language_Data.json", R"({"items": [
        {"key": "play", "value": "first"},
        {"key": "PLAY", "value": "プレイ"},
        {"key": "level_n", "value": "レベル{0}"}]})");
    ProblemLog problems;
    LanguageManager* lang = NewManager();
    Frame();
    lang->ChangeLanguage(2);
    EXPECT_TRUE(lang->isReady);
    EXPECT_EQ(lang->LookUp("play", ""), "プレイ");
    EXPECT_EQ(lang->LookUp("level_n", ""), "レベル{0}");
    EXPECT_TRUE(problems.contains("\"play\" is given twice"));
}

TEST_F(LanguageTest, ABrokenFileIsNamedInTheLogAndEnglishShows) {
    struct Case {
        const char* name;
        const char* text;
    };
    static const std::string tooDeep(200, '[');
    const Case cases[] = {{"not JSON", "{\"items\": [ {\"key\": "},
                          {"no items", "{\"texts\": []}"},
                          {"items of the wrong shape", "{\"items\": [1, {\"key\": 2, \"value\": \"x\"}]}"},
                          {"too deep", tooDeep.c_str()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameLoop::ResetWorld();
        PlayerPrefs::DeleteAll();
        Write("JP_Language_Data.json", c.text);
        ProblemLog problems;
        LanguageManager* lang = NewManager();
        Text* play = Label("play", "");
        Frame();
        lang->ChangeLanguage(2);
        EXPECT_TRUE(problems.contains("JP_Language_Data.json"))
            << (problems.lines.empty() ? "" : problems.lines[0]);
        // Items of the wrong shape are skipped; the rest of such a file would still load.
        if (std::string(c.name) != "items of the wrong shape") {
            EXPECT_EQ(lang->shownLanguage(), Language::EN);
            EXPECT_EQ(play->text, "PLAY");
        }
        EXPECT_EQ(PrefInfo::GetLanguage(), 2);
    }
}

TEST_F(LanguageTest, FilesBehindAWebAddressArriveLaterAndTheTextsThenRefresh) {
    LoopbackServer server;
    server.server().Get("/lang/JP_Language_Data.json", [](const httplib::Request&, httplib::Response& res) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        res.set_content(kJapanese, "application/json");
    });
    server.server().Get("/lang/EN_Language_Data.json", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(kEnglish, "application/json");
    });
    ASSERT_TRUE(server.Start());
    StreamingAssets::SetPath(server.Url("/lang"));

    LanguageManager* lang = NewManager();
    Text* play = Label("play", "PLAY (DEFAULT)");
    lang->ChangeLanguage(2);
    // Until the answer comes, the table is empty and the text shows its default.
    EXPECT_FALSE(lang->isReady);
    EXPECT_EQ(play->text, "PLAY (DEFAULT)");
    for (int i = 0; i < 400 && !lang->isReady; ++i) {
        Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(lang->isReady);
    EXPECT_EQ(play->text, "プレイ");
    EXPECT_EQ(PrefInfo::GetLanguage(), 2);
    HttpClient::Shutdown();
}

}  // namespace
}  // namespace zr::test
