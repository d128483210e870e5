// Level files a hostile or careless author could ship: each is refused when it is loaded, with a
// line naming the asset and the problem, and nothing of it reaches the stage.

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

#include "core/LevelGenerator.h"
#include "engine/platform/Paths.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Prefab.h"
#include "support/SceneFixture.h"

namespace zr::test {
namespace {
namespace fs = std::filesystem;
using ::testing::HasSubstr;

// A playable level with one piece replaced by the case's text.
std::string Level(const std::string& map, const std::string& crate, const std::string& end = "[3, -4]") {
    // The pieces are pasted in as raw text, not built as JSON values, so that a case can hold what
    // a JSON object couldn't, such as 1e400 or thousands of open brackets. "map" and "crate" are
    // bare members without braces, because each continues an object that is already open; "end" is
    // a complete value.
    return R"({"name": "Level 1", "components": [{"type": "LevelMap", )" + map +
           R"(}], "children": [{"name": "Template", "children": [
             {"name": "Dynamic", "children": [{"name": "Crate", )" +
           crate + R"(}]},
             {"name": "Static", "children": [{"name": "StartPosition", "position": [-3, 2]}, {"name": "EndPosition", "position": )" +
           end + R"(}]}]}]})";
}
// Counts within the limits, for the cases whose fault lies elsewhere, so that the counts can't be
// the reason for a refusal.
const std::string kCounts = R"("totalManInHouse": 3, "totalManRequire": 2, "totalManMax": 3)";

class BadLevelInputTest : public SceneFixture {
protected:
    // The base set-up runs first; then the generator is pointed at a temporary folder of this
    // test's own, so the cases never write among the shipped levels.
    void SetUp() override {
        SceneFixture::SetUp();
        dir = Paths::MakeTempDir("zipline-bad-levels");
        LevelGenerator::SetLevelsDir(dir);
    }
    // Undoes SetUp in reverse: the generator lets go of the folder before it is deleted. The
    // remove_all with an error code doesn't throw, so a file that can't be deleted doesn't keep
    // the base tear-down from running.
    void TearDown() override {
        LevelGenerator::SetLevelsDir("");
        std::error_code ec;
        fs::remove_all(dir, ec);
        SceneFixture::TearDown();
    }
    // Each case overwrites the same file. The stream is a temporary, so the text is flushed and
    // closed by the end of the statement, before the load that follows.
    void Write(const std::string& text) {
        fs::create_directories(dir + "/NormalRemote1");
        std::ofstream(dir + "/NormalRemote1/Level 1.json") << text;
    }
    std::string dir;
};

TEST_F(BadLevelInputTest, EachBadLevelIsRefusedAtLoadWithItsReason) {
    // A null reason marks a level that has to load; otherwise it is a part of the expected error
    // message.
    struct Case {
        const char* name;
        std::string text;
        const char* reason;
    };
    // Some expected numbers follow from the text. The crate's value sits inside seven open objects
    // and arrays, from the root down to the crate, so 20000 brackets give a depth of 20007. The
    // oversized name has 9u << 20 = 9437184 characters, above the limit of 8388608 bytes. In the
    // case without an end position, 11 is the length of "EndPosition".
    const Case cases[] = {
        {"a playable level", Level(kCounts, R"("position": [1, 2])"), nullptr},
        {"no template", R"({"components": [{"type": "LevelMap", "totalManRequire": 1, "totalManMax": 1}]})",
         "cannot be played: the root has no template"},
        {"no end position",
         Level(kCounts, "\"position\": [1, 2]")
             .replace(Level(kCounts, "\"position\": [1, 2]").find("EndPosition"), 11, "Elsewhere"),
         "\"Static\" has no \"EndPosition\""},
        {"negative people",
         Level(R"("totalManInHouse": -5, "totalManRequire": 2, "totalManMax": 3)", "\"position\": [1, 2]"),
         "totalManInHouse -5 is outside 0 to 100"},
        {"absurd people",
         Level(R"("totalManInHouse": 3, "totalManRequire": 2, "totalManMax": 2000)", "\"position\": [1, 2]"),
         "totalManMax 2000 is outside 1 to 100"},
        {"people past the integer range",
         Level(R"("totalManInHouse": 1e12, "totalManRequire": 2, "totalManMax": 3)", "\"position\": [1, 2]"),
         "expected an integer"},
        {"an infinite position", Level(kCounts, R"("position": [1e400, 2])"), "not valid JSON"},
        {"a huge position", Level(kCounts, R"("position": [1e7, 2])"), "numbers between -1e6 and 1e6"},
        {"a huge rotation", Level(kCounts, R"("rotation": 1e30)"), "expected degrees about z"},
        {"a huge scale", Level(kCounts, R"("scale": [1, 1e9])"), "expected a number, [sx, sy]"},
        {"a huge physics value",
         Level(
             kCounts,
             R"("components": [{"type": "Rigidbody2D", "mass": 1e20}, {"type": "CircleCollider2D", "radius": 0.5}])"),
         "between -1e6 and 1e6"},
        {"a prefab outside its folder", Level(kCounts, R"("prefab": "../levels/NormalRemote1/Level 1")"),
         "unknown or broken prefab \"../levels"},
        {"deep nesting", Level(kCounts, "\"position\": " + std::string(20000, '[') + std::string(20000, ']')),
         "nested 20007 levels deep (the limit is 64)"},
        {"a file past the size limit", Level(kCounts, "\"name\": \"" + std::string(9u << 20, 'x') + "\""),
         "larger than 8388608 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write(c.text);
        // All cases load under one asset name, so whatever is held from the case before is dropped
        // first, and the load sees the file just written.
        Prefabs::Clear();
        std::string error;
        auto root = LevelGenerator::LoadLevelAsset("NormalRemote1/Level 1", &error);
        // The playable level is the control: it shows that the surrounding text loads, so the
        // refusals below come from the piece that was replaced.
        if (!c.reason) {
            EXPECT_TRUE(root) << error;
            continue;
        }
        EXPECT_FALSE(root);
        // The message has to name the asset as well as the reason, so that an author can find the
        // file.
        EXPECT_THAT(error, HasSubstr("level asset \"NormalRemote1/Level 1\""));
        EXPECT_THAT(error, HasSubstr(c.reason));
    }
}

// Names longer than the file system takes used to throw out of the existence checks.
TEST_F(BadLevelInputTest, NamesPastTheFileSystemsLimitAreSimplyNotFound) {
    // Common file systems stop at 255 bytes for one name, so 5000 is far past the limit. Each
    // lookup has to come back empty and not throw.
    const std::string longName(5000, 'n');
    EXPECT_FALSE(LevelGenerator::LoadLevelAsset(longName));
    EXPECT_FALSE(Prefabs::Get(longName));
    EXPECT_FALSE(Sprites::Find(longName));
    EXPECT_FALSE(Materials::Find(longName));
    // A short name that climbs out of the prefab folder is not found either.
    EXPECT_FALSE(Prefabs::Get("../scenes/Game"));
}

}  // namespace
}  // namespace zr::test

namespace zr::test {
namespace {

// Values the loader lets through (they are plain numbers) but the physics engine refuses with an
// abort: a body that authors them still plays.
TEST_F(BadLevelInputTest, ABodyWithNegativeDragStillSteps) {
    // The drag of -1e6 lies on the edge of the range accepted for physics values, so the loader
    // has to take it and the body reaches the physics engine with it.
    auto tmpl = PrefabLoader::FromText(R"({"name": "Ball", "position": [0, 2], "components": [
        {"type": "Rigidbody2D", "drag": -1e6, "angularDrag": -3},
        {"type": "CircleCollider2D", "radius": 0.5}]})",
                                       "ball.json");
    ASSERT_TRUE(tmpl);
    GameObject* ball = Instantiate(tmpl.get(), nullptr);
    ASSERT_TRUE(ball);
    Frames(30);
    // The ball starts at y = 2 and has to have fallen after 30 frames. This shows that the body is
    // really simulated, not merely that nothing aborted.
    EXPECT_LT(ball->transform()->position().y, 2.0f);
}

}  // namespace
}  // namespace zr::test
