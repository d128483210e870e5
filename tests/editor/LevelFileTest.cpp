// The level file players share: a good one reads and writes back the same, and every malformed or
// hostile one is refused with a reason that names what is wrong.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "editor/LevelFile.h"
#include "engine/platform/Paths.h"
#include "engine/scene/Prefab.h"

using namespace zr;
using Json = nlohmann::json;

namespace {

// Reads the whole fixture into one string. A file that cannot be opened is not reported here: the
// result is then an empty string, and the failure shows up in whoever parses it.
std::string Fixture(const std::string& name) {
    std::ifstream f(std::string(ZIPLINE_SOURCE_DIR) + "/tests/editor/fixtures/" + name);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Parsed anew from disk on each call, so a caller may spoil its copy without touching the next
// case.
Json Good() {
    return Json::parse(Fixture("wheel.zipline"));
}

// Follows a fixed path: first child of the level's root, that child's second child, then its
// children. The result is a reference into `j`, so pushing or erasing through it changes the
// caller's document. The cases below rely on the order: erasing entry 0 here takes the start away.
Json& Static(Json& j) {
    return j["level"]["children"][0]["children"][1]["children"];
}
// The first component on the level's root. It is a reference too, so assigning to a key that is
// not there adds it, which is how a case slips in a field such as `targetTime`.
Json& Map(Json& j) {
    return j["level"]["components"][0];
}

}  // namespace

TEST(LevelFile, TheGoodFileReadsAndWritesBackTheSameLevel) {
    LevelFile file;
    std::string why;
    ASSERT_TRUE(LevelFile::Parse(Fixture("wheel.zipline"), file, why)) << why;
    EXPECT_EQ(file.title, "Round the wheel");
    EXPECT_EQ(file.author, "Ana");
    EXPECT_EQ(file.family, GameMode::Normal);
    LevelFile again;
    // What Write gives goes back through the same Parse, so the written text must pass every check
    // a player's file does.
    ASSERT_TRUE(LevelFile::Parse(file.Write(), again, why)) << why;
    EXPECT_EQ(again.Id(), file.Id());
    EXPECT_EQ(again.level, file.level);
    EXPECT_EQ(again.solution, file.solution);
    // The id follows the level, not the file's layout.
    again.title = "Another";
    // Only the title differs between the two files at this point, so the title has a part in the
    // id.
    EXPECT_NE(again.Id(), file.Id());
    // The solution script starts the stored level and then plays the file's actions.
    Json script = file.SolutionScript(file.Id());
    EXPECT_EQ(script["actions"][0]["start"]["my_level"], file.Id());
    // The one extra action is the start put in front of the file's own.
    EXPECT_EQ(script["actions"].size(), file.solution.size() + 1);
}

// Each case takes the good file, spoils one thing, and names a word the reason must hold.
TEST(LevelFile, MalformedAndHostileFilesAreRefusedWithAReason) {
    // `text` is a function, so a case builds its file only when the loop reaches it. `reason` is
    // looked for as a plain substring, upper and lower case counting, so rewording a message in
    // the parser can break a case here.
    struct Case {
        const char* what;
        std::function<std::string()> text;
        const char* reason;
    };
    // Turns a change to the document into a maker of file text. `f` is captured by copy because
    // the returned lambda is called long after this call has ended. The result is dumped to text
    // so that Parse starts from the same input as with a real file.
    auto edit = [](std::function<void(Json&)> f) {
        return [f] {
            Json j = Good();
            f(j);
            return j.dump();
        };
    };
    // Makes a change for `edit` that adds one piece after those the fixture already has. Whatever
    // its name says, it serves for pieces of every kind.
    auto person = [](Json piece) { return [piece](Json& j) { Static(j).push_back(piece); }; };
    // A position that is fine by itself, so a case using it is refused for its other field and not
    // for where the piece stands.
    const Json at = Json::array({0.0, 0.0});
    // Where a text breaks two rules, the expected reason also fixes which check comes first. The
    // one of `kMaxBytes + 1` spaces is no JSON either, yet it must be refused for its size, so the
    // size is looked at before the text is parsed.
    const std::vector<Case> cases = {
        {"not JSON", [] { return std::string("zipline!"); }, "not a level file"},
        {"empty", [] { return std::string(); }, "not a level file"},
        {"larger than the limit", [] { return std::string(LevelFile::kMaxBytes + 1, ' '); }, "larger than"},
        {"nested too deep", [] { return std::string(100, '[') + std::string(100, ']'); }, "not a level file"},
        {"a list, not an object", [] { return std::string("[1, 2]"); }, "must be an object"},
        {"an unknown top key", edit([](Json& j) { j["script"] = "rm -rf"; }), "not allowed"},
        {"no title", edit([](Json& j) { j.erase("title"); }), "no \"title\""},
        {"a later version", edit([](Json& j) { j["zipline"] = 2; }), "version"},
        {"the version as text", edit([](Json& j) { j["zipline"] = "1"; }), "version"},
        {"an empty title", edit([](Json& j) { j["title"] = ""; }), "title"},
        {"a title too long", edit([](Json& j) { j["title"] = std::string(41, 'a'); }), "title"},
        {"a control character in the name", edit([](Json& j) { j["author"] = "An\na"; }), "control"},
        {"markup in the title", edit([](Json& j) { j["title"] = "<color=red>x"; }), "markup"},
        {"the title as a number", edit([](Json& j) { j["title"] = 7; }), "must be text"},
        {"the rounds family", edit([](Json& j) { j["family"] = "Challenge"; }), "family"},
        {"an unknown family", edit([](Json& j) { j["family"] = "Hard"; }), "family"},
        {"a map of another family", edit([](Json& j) { Map(j)["type"] = "TimeLevelMap"; }), "LevelMap"},
        {"a second component on the root", edit([](Json& j) {
             // The valid map stays in place as the first component, so it is the number of
             // components that is wrong.
             j["level"]["components"].push_back({{"type", "TutBoosterController"}});
         }),
         "exactly one map"},
        {"a map field the editor does not write", edit([](Json& j) { Map(j)["action"] = Json::array(); }),
         "not allowed"},
        {"too many people", edit([](Json& j) { Map(j)["totalManInHouse"] = 101; }), "totalManInHouse"},
        {"a fractional people count", edit([](Json& j) { Map(j)["totalManMax"] = 2.5; }), "whole number"},
        {"a time in a normal level", edit([](Json& j) { Map(j)["targetTime"] = 30; }), "targetTime"},
        {"a timed level without its time", edit([](Json& j) {
             // Family and map type change together; with only one of them changed, the file would
             // be spoiled in a second way, as in the case of a map of another family.
             j["family"] = "Time";
             Map(j)["type"] = "TimeLevelMap";
         }),
         "targetTime is missing"},
        {"a timed level of an hour", edit([](Json& j) {
             // The same timed level, now with its time present, so the reason has to come from the
             // value.
             j["family"] = "Time";
             Map(j)["type"] = "TimeLevelMap";
             Map(j)["targetTime"] = 3600;
         }),
         "targetTime"},
        {"a rope of zero length", edit([](Json& j) {
             j["family"] = "Limit";
             Map(j)["type"] = "LimitLevelMap";
             Map(j)["maxLength"] = 0;
         }),
         "maxLength"},
        {"a second child of the root", edit([](Json& j) {
             j["level"]["children"].push_back({{"name", "Tut"}});
         }),
         "exactly the template"},
        {"no Static", edit([](Json& j) { j["level"]["children"][0]["children"].erase(1); }),
         "Dynamic and then"},
        {"no start", edit([](Json& j) { Static(j).erase(0); }), "one StartPosition"},
        {"two starts", edit([](Json& j) {
             // The fixture's own start is still there, and this one is complete with a position,
             // so only the count is wrong.
             Static(j).push_back({{"name", "StartPosition"}, {"position", {0, 0}}});
         }),
         "one StartPosition"},
        {"a prefab no level may hold", edit(person({{"prefab", "Hero"}, {"position", at}})), "not a piece"},
        {"a path for a prefab", edit(person({{"prefab", "../../etc/passwd"}, {"position", at}})),
         "not a piece"},
        {"a person outside Humen", edit(person({{"prefab", "Person"}, {"position", at}})), "not a piece"},
        {"a piece with components of its own",
         edit(person({{"prefab", "Laser"}, {"position", at}, {"components", Json::array()}})), "not allowed"},
        {"a piece with children",
         edit(person({{"prefab", "Laser"}, {"position", at}, {"children", Json::array()}})), "not allowed"},
        {"a piece without a position", edit(person({{"prefab", "Laser"}})), "no position"},
        {"a position far away", edit(person({{"prefab", "Laser"}, {"position", {1e6, 0}}})), "position"},
        // A number past a double's range is no JSON number.
        {"an infinite position",
         [] {
             // JSON values cannot carry infinity through a dump, so the number is patched into the
             // finished text. The dump has no spaces, which makes `[-2.6,1.8]` exactly 10
             // characters. If the fixture loses that position, `find` gives `npos` and `replace`
             // throws.
             std::string t = Good().dump();
             return t.replace(t.find("[-2.6,1.8]"), 10, "[1e999,1.8]");
         },
         "not a level file"},
        {"a position of one number", edit(person({{"prefab", "Laser"}, {"position", {1}}})), "two numbers"},
        {"a rotation past a turn", edit(person({{"prefab", "Laser"}, {"position", at}, {"rotation", 9999}})),
         "rotation"},
        {"a wheel shrunk to nothing", edit(person({{"prefab", "Obstance"}, {"position", at}, {"scale", 0}})),
         "too small"},
        {"the start ledge scaled", edit(person({{"prefab", "StartLedge"}, {"position", at}, {"scale", 2}})),
         "mirror"},
        {"a size on a piece that is not sliced",
         edit(person(
             {{"prefab", "Laser"}, {"position", at}, {"set", {{"SpriteRenderer", {{"size", {1, 1}}}}}}})),
         "sized pieces"},
        {"another field set on a ledge",
         edit(person({{"prefab", "Ledge"}, {"position", at}, {"set", {{"Human", {{"speed", 99}}}}}})),
         "not allowed"},
        {"a ledge a mile wide",
         edit(person(
             {{"prefab", "Ledge"}, {"position", at}, {"set", {{"BoxCollider2D", {{"size", {5000, 1}}}}}}})),
         "size"},
        {"a reserved name", edit(person({{"prefab", "Laser"}, {"name", "EndPosition"}, {"position", at}})),
         "reserved"},
        {"a name with a slash", edit(person({{"prefab", "Laser"}, {"name", "a/b"}, {"position", at}})),
         "letters"},
        {"too many pieces", edit([](Json& j) {
             // 201 is one over the limit even before the fixture's own pieces are counted.
             for (int i = 0; i < 201; ++i)
                 Static(j).push_back({{"prefab", "Obstance"}, {"position", {0, 0}}});
         }),
         "more than 200"},
        {"no solution actions", edit([](Json& j) { j["solution"] = Json::array(); }), "1 to 400"},
        {"a solution that starts another level", edit([](Json& j) {
             // `Json::object` keeps the braces together as one action; bare braces could be taken
             // for a list of elements to insert.
             j["solution"].insert(j["solution"].begin(), Json::object({{"start", {{"level", 5}}}}));
         }),
         "not allowed"},
        {"a solution that presses keys", edit([](Json& j) {
             j["solution"].push_back({{"key", "F12"}});
         }),
         "not allowed"},
        {"a solution with an absurd wait", edit([](Json& j) {
             j["solution"].push_back({{"wait", 1e9}});
         }),
         "from"},
        {"a solution action the runner refuses", edit([](Json& j) {
             j["solution"].push_back({{"drag", 5}});
         }),
         "solution"},
    };
    // The file and the reason are new for each case, so nothing left by one can make the next
    // pass.
    for (const Case& c : cases) {
        LevelFile file;
        std::string why;
        EXPECT_FALSE(LevelFile::Parse(c.text(), file, why)) << c.what;
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.what << ": " << why;
        // Parse fills its result through a reference, so a title here would mean it wrote to it
        // before all checks were done.
        EXPECT_TRUE(file.title.empty()) << c.what << ": nothing of a refused file is kept";
    }
}

// The palette offers only what loads: a piece whose prefab went missing would be refused only
// when the level is played.
TEST(LevelFile, EveryPalettePieceIsAPrefabOfTheGame) {
    std::set<std::string> groups;
    for (const PalettePiece& p : LevelFile::Palette()) {
        EXPECT_NE(Prefabs::Get(p.prefab), nullptr) << p.prefab;
        groups.insert(p.group);
    }
    // The set keeps each group name once, so this counts groups and not pieces. A new group needs
    // both the number and the list in the message changed.
    EXPECT_EQ(groups.size(), 11u) << "stage, ledges, wheels, hazards, shooters, explosives, blocks, props, "
                                     "mechanisms, portals, bystanders";
}
