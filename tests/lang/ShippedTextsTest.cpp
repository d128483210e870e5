// The shipped texts: every language file holds every key of the English one with the same
// placeholders and tags, every text widget of the screens has a key, every level hint is
// translated, and in every language each text a player meets on the way from home to a won level
// comes from its key.

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>

#include "engine/base/AsciiCase.h"
#include "engine/base/JsonText.h"
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Text.h"
#include "flow/FlowFixture.h"
#include "services/Language.h"
#include "services/LanguageComponent.h"
#include "services/LanguageManager.h"
#include "services/PrefInfo.h"

namespace zr::test {
namespace {

namespace fs = std::filesystem;

// A failed read or parse is recorded with EXPECT and the document is still returned as it stands.
// ASSERT can't be used here, because it needs a function that returns void.
nlohmann::json ReadJson(const fs::path& path) {
    std::string text;
    nlohmann::json doc;
    EXPECT_TRUE(Files::Read(path.string(), text)) << path;
    EXPECT_TRUE(JsonText::Parse(text, doc)) << path;
    return doc;
}

// Builds one language's lookup from key to text. The keys are stored in lower case, so a caller
// has to put its own key through AsciiLower before a lookup; the values keep their spelling.
std::map<std::string, std::string> Table(Language language) {
    std::map<std::string, std::string> out;
    const fs::path path = fs::path(Paths::AssetsDir()) / "lang" / LanguageFileName(language);
    nlohmann::json doc = ReadJson(path);
    // With no "items" in the file the loop sees an empty array and the table comes out empty,
    // which the size check on the English table then reports.
    for (const auto& item : doc.value("items", nlohmann::json::array())) {
        // Lowering comes before the duplicate check, so "Play" and "play" count as the same key
        // written twice. After that failure the later value replaces the earlier one.
        const std::string key = AsciiLower(item.value("key", ""));
        EXPECT_FALSE(out.count(key)) << path.filename() << ": \"" << key << "\" twice";
        out[key] = item.value("value", "");
    }
    return out;
}

// What a translation must carry over unchanged: the {n} marks and the rich-text tags.
std::multiset<std::string> Marks(const std::string& value) {
    // Matches a brace pair around exactly one digit, or an opening or closing tag with an optional
    // "=value". For "<b>{0}</b>" it finds "<b>", "{0}" and "</b>"; "{10}" is not matched. The
    // pattern is static so that it is compiled once and not for each text.
    static const std::regex mark(R"(\{\d\}|</?[a-z]+(=[^>]*)?>)");
    // A multiset ignores order but keeps counts: a translation may move {1} in front of {0}, but
    // using {0} twice where English has it once is a mismatch.
    std::multiset<std::string> out;
    for (auto it = std::sregex_iterator(value.begin(), value.end(), mark); it != std::sregex_iterator(); ++it)
        out.insert(it->str());
    return out;
}

// Tells words from bare numbers and signs, so that "12/30" needs no key. Tags are stripped first,
// or the letter in "<b>12</b>" would count. A byte of 0x80 or more belongs to a non-ASCII
// character in UTF-8 and counts as a letter, which covers Chinese or Korean text. The loop
// variable is unsigned because isalpha must not be given a negative value.
bool HasLetter(const std::string& text) {
    const std::string plain = TextLayout::StripTags(text);
    for (unsigned char c : plain)
        if (std::isalpha(c) || c >= 0x80) return true;
    return false;
}

// The comparison runs both ways: first each English key is looked up in the translation, then each
// translated key in English, so a key renamed on one side only shows up as missing and as left
// over.
TEST(ShippedTexts, EveryLanguageHasEveryEnglishKeyWithTheSameMarks) {
    const auto english = Table(Language::EN);
    // Without a floor on the size, an empty English table would let the loops below pass without
    // comparing anything.
    ASSERT_GT(english.size(), 40u);
    for (int i = 1; i < kLanguageCount; ++i) {
        const Language language = static_cast<Language>(i);
        SCOPED_TRACE(LanguageName(language));
        const auto table = Table(language);
        for (const auto& [key, value] : english) {
            auto at = table.find(key);
            // The loop goes on after a missing key so that one run lists them all; the checks
            // below may not touch the end iterator.
            if (at == table.end()) {
                ADD_FAILURE() << "missing \"" << key << "\"";
                continue;
            }
            EXPECT_FALSE(at->second.empty()) << key;
            EXPECT_EQ(Marks(at->second), Marks(value)) << key << ": " << at->second;
        }
        for (const auto& [key, value] : table)
            EXPECT_TRUE(english.count(key)) << "\"" << key << "\" is not English";
    }
}

// Every text widget of the shipped screens and props, and the levels' hints.
TEST(ShippedTexts, EveryScreenTextAndLevelHintHasAKey) {
    const auto english = Table(Language::EN);
    std::vector<fs::path> files;
    const fs::path assets = Paths::AssetsDir();
    // Prefabs are searched through all subfolders, while of the scenes only Game.json is added by
    // name. A further scene with texts would have to be added here.
    for (const auto& e : fs::recursive_directory_iterator(assets / "prefabs"))
        if (e.path().extension() == ".json") files.push_back(e.path());
    files.push_back(assets / "scenes" / "Game.json");
    int texts = 0;
    // A std::function, because the lambda calls itself by name for the children. The path grows by
    // one object name per level and serves only the failure messages.
    std::function<void(const nlohmann::json&, const std::string&)> walk = [&](const nlohmann::json& o,
                                                                              const std::string& at) {
        if (!o.is_object()) return;
        const std::string path = at + "/" + o.value("name", "?");
        const nlohmann::json* text = nullptr;
        const nlohmann::json* key = nullptr;
        // Both choices below are constant objects that outlive the loop, so "components" refers to
        // them without a copy and the pointers "text" and "key" stay valid after it. The contains
        // check is needed because operator[] on a constant object must not be asked for an absent
        // key.
        static const nlohmann::json none = nlohmann::json::array();
        const nlohmann::json& components = o.contains("components") ? o["components"] : none;
        for (const auto& c : components) {
            if (c.value("type", "") == "Text" || c.value("type", "") == "TextMesh") text = &c;
            if (c.value("type", "") == "LanguageComponent") key = &c;
        }
        // The text and its key component may stand in either order on the object, so the check
        // waits until all components have been seen. A widget whose authored text has no letters
        // is left out and not counted.
        if (text && HasLetter(text->value("text", ""))) {
            ++texts;
            EXPECT_TRUE(key) << path << " shows \"" << text->value("text", "") << "\" without a language key";
            if (key) {
                EXPECT_TRUE(english.count(AsciiLower(key->value("key", "")))) << path << ": " << key->dump();
            }
        }
        for (const auto& child : o.value("children", nlohmann::json::array())) walk(child, path);
    };
    for (const auto& f : files) {
        nlohmann::json doc = ReadJson(f);
        // A file with "objects" holds a list of root objects, each walked on its own; any other
        // file is itself one object tree.
        if (doc.contains("objects"))
            for (const auto& o : doc["objects"]) walk(o, f.filename().string());
        else
            walk(doc, f.filename().string());
    }
    // Guards against a walk that finds nothing, for example after a change of the file layout, and
    // so would pass without checking a text.
    EXPECT_GT(texts, 40);

    // The tables are read once up front, since each hint below is looked up in every language.
    std::vector<std::map<std::string, std::string>> tables;
    for (int i = 0; i < kLanguageCount; ++i) tables.push_back(Table(static_cast<Language>(i)));
    int hints = 0;
    // Searches the whole level document for "levelSub" at any depth, so it doesn't depend on where
    // the component sits. Strings and numbers end the recursion.
    std::function<void(const nlohmann::json&, const fs::path&)> hintsIn = [&](const nlohmann::json& j,
                                                                              const fs::path& f) {
        if (j.is_object()) {
            for (auto it = j.begin(); it != j.end(); ++it) {
                if (it.key() == "levelSub" && it->is_string() && !it->get<std::string>().empty()) {
                    ++hints;
                    // The hint's own wording is its key: "FIRST STEPS" is looked up as "hint:first
                    // steps". Rewording a hint in a level therefore needs the new key in each
                    // language file.
                    const std::string key = "hint:" + AsciiLower(it->get<std::string>());
                    for (int i = 0; i < kLanguageCount; ++i)
                        EXPECT_TRUE(tables[static_cast<size_t>(i)].count(key))
                            << f.filename() << ": \"" << it->get<std::string>() << "\" has no "
                            << LanguageName(static_cast<Language>(i)) << " text";
                }
                hintsIn(*it, f);
            }
        } else if (j.is_array()) {
            for (const auto& e : j) hintsIn(e, f);
        }
    };
    for (const auto& e : fs::recursive_directory_iterator(assets / "levels")) {
        const std::string name = e.path().filename().string();
        // Files with ".solution." in their name lie beside the levels with the same extension, so
        // they are told apart by name.
        if (e.path().extension() != ".json" || name.find(".solution.") != std::string::npos) continue;
        hintsIn(ReadJson(e.path()), e.path());
    }
    EXPECT_GT(hints, 0);
}

// Checks the running game where the tests above check the files, so it also catches a text that
// code sets at run time.
class ShownTextsTest : public ScriptedFlowFixture {
protected:
    // Every text on screen that has words in it comes from its key, as the present language says.
    void ExpectEveryShownTextKeyed(const std::string& where) {
        SCOPED_TRACE(where);
        const auto english = Table(Language::EN);
        // Shared by both kinds of text component. Hidden or disabled texts are passed over, so
        // each screen is judged only while it shows.
        auto check = [&](Component* t, const std::string& shown) {
            if (!t->isActiveAndEnabled() || !HasLetter(shown)) return;
            const std::string path = t->gameObject()->path();
            auto* c = t->GetComponent<LanguageComponent>();
            if (!c || c->key.empty()) {
                ADD_FAILURE() << path << " shows \"" << shown << "\" without a key";
                return;
            }
            // A key is good if English has it or if it begins with "hint:"; rfind with position 0
            // is a test for that beginning.
            EXPECT_TRUE(english.count(AsciiLower(c->key)) || AsciiLower(c->key).rfind("hint:", 0) == 0)
                << path << ": no English text for " << c->key;
            // The key alone is not enough: code may have assigned the text directly and left the
            // component in place. Comparing with what the key resolves to now finds that, and also
            // a text that kept the former language.
            EXPECT_EQ(shown, c->Resolve()) << path << " was written past its key " << c->key;
        };
        for (Text* t : World::FindObjectsOfType<Text>()) check(t, t->text);
        for (TextMesh* t : World::FindObjectsOfType<TextMesh>()) check(t, t->text);
    }
};

TEST_F(ShownTextsTest, FromHomeToAWonLevelEveryTextComesFromTheChosenLanguage) {
    for (int i = 0; i < kLanguageCount; ++i) {
        const Language language = static_cast<Language>(i);
        SCOPED_TRACE(LanguageName(language));
        // Each language starts from a fresh world and cleared prefs, so progress from the round
        // before can't change the screens. The language is written after the clearing and before
        // Boot, so that the game starts up in it.
        FrameLoop::ResetWorld();
        PlayerPrefs::DeleteAll();
        PrefInfo::SetLanguage(i);
        AddLevel(1);
        Boot();
        ASSERT_TRUE(LanguageManager::Instance);
        EXPECT_EQ(LanguageManager::Instance->shownLanguage(), language);
        ExpectEveryShownTextKeyed("home");
        // A step that fails ends the whole test through ASSERT, since the later screens can't be
        // reached without it; Output() goes into the message.
        ASSERT_TRUE(Play(R"({"tap": "ChaptersButton"}, {"wait_real": 0.4})")) << Output();
        ExpectEveryShownTextKeyed("chapters");
        ASSERT_TRUE(Play(R"({"tap": "Chapter1"}, {"wait_real": 0.4})")) << Output();
        ExpectEveryShownTextKeyed("levels");
        ASSERT_TRUE(Play(R"({"tap": "Level1"}, {"until": "screen:game", "timeout": 3}, {"wait": 0.5})"))
            << Output();
        ExpectEveryShownTextKeyed("level");
        ASSERT_TRUE(Play(R"({"tap": "PauseButton"}, {"wait_real": 0.6})")) << Output();
        ExpectEveryShownTextKeyed("pause");
        // Plays the level to its end: close the pause, drag the rope to the target, hold until the
        // hero has arrived, then wait for the win panel. Each "until" has a timeout, so a step
        // that never comes true can't hang the test.
        ASSERT_TRUE(Play(R"({"tap": "ResumeButton"}, {"wait_real": 0.6}, {"drag": ["target"]},
                            {"until": "rope_connected", "timeout": 3},
                            {"hold": {"until": "hero_arrived", "timeout": 10}},
                            {"until": "shown:WinPanel", "timeout": 10}, {"wait": 4})"))
            << Output();
        ExpectEveryShownTextKeyed("win");
        // A change of language while the win panel shows reaches it at once.
        const int other = (i + 1) % kLanguageCount;
        // The next language, wrapping from the last to the first, so it differs from the present
        // one as long as there are at least two.
        LanguageManager::Instance->ChangeLanguage(other);
        EXPECT_EQ(LanguageManager::Instance->shownLanguage(), static_cast<Language>(other));
        ExpectEveryShownTextKeyed("win after a change of language");
    }
}

}  // namespace
}  // namespace zr::test
