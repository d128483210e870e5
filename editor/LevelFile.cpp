/*
 * Reads, checks and writes level files as JSON. Parse limits the size, checks the outer keys and
 * moves the values into a LevelFile, then hands over to Validate, which runs a Checker over the
 * texts, the level tree and the solution and last asks ScriptRunner about the actions. The Checker
 * methods return false at the first problem and leave its reason in `why`, which is passed out to
 * the caller. A LevelFile built in code can go straight to Validate. Write, Id and SolutionScript
 * derive the stored text, a stable id and a runnable script from the same fields and check nothing
 * themselves.
 */
#include "editor/LevelFile.h"

#include <cmath>
#include <cstdio>
#include <set>

#include "engine/base/JsonText.h"
#include "engine/script/ScriptRunner.h"

// A file from another player is read as hostile: only the shape the editor writes is taken. The
// level keeps the shipped levels' format, but only the stage's markers, the people and prefab
// instances from the palette may appear in it, each with a position, a rotation, a scale and (for
// sliced pieces) a size; no components of its own, no call lists, nothing else the level format
// could carry. Every number must be finite and inside the range the editor offers.

namespace zr {
namespace {

using Json = nlohmann::json;

// This list decides what LevelDraft::Place accepts and what a file may hold, so taking out or
// renaming an entry makes stored levels that use it fail the check. "Person" is not in it: people
// are taken only inside the Humen group.
const std::vector<PalettePiece> kPalette = {
    {"StartLedge", "stage", false, false},
    {"EndLedge", "stage", false, false},
    {"Ledge", "ledges", true, false},
    {"Wall", "ledges", true, false},
    {"Obstance", "wheels", false, true},
    {"Laser", "hazards", false, true},
    {"LaserDelay", "hazards", false, true},
    {"Pike", "hazards", false, false},
    {"Boxing", "hazards", false, false},
    {"Spike", "hazards", false, true},
    {"Thorns", "hazards", false, false},
    {"OilDrip", "hazards", false, false},
    {"OilSheet", "hazards", false, false},
    {"Gun", "shooters", false, false},
    {"Bow", "shooters", false, false},
    {"Cannon", "shooters", false, false},
    {"Bomb", "explosives", false, true},
    {"TNT", "explosives", false, true},
    {"Block", "blocks", false, true},
    {"BlockWood", "blocks", false, true},
    {"RemovableCrate", "blocks", false, true},
    {"RemovableWall", "blocks", false, true},
    {"Glass", "blocks", false, true},
    {"MoveablePlatform", "blocks", false, false},
    {"Stick", "blocks", false, true},
    {"Ball", "props", false, true},
    {"Bottle", "props", false, true},
    {"Cup", "props", false, true},
    {"TeaCup", "props", false, true},
    {"WaterPool", "props", true, false},
    {"Spring", "mechanisms", false, false},
    {"Hook", "mechanisms", false, false},
    {"Pipe", "mechanisms", false, false},
    {"SwingArm", "mechanisms", false, false},
    {"Rotor", "mechanisms", false, false},
    {"TeleportPortalPair", "portals", false, false},
    {"bystanders/Perch", "bystanders", false, false},
    {"bystanders/Dancer", "bystanders", false, false},
    {"bystanders/Footballer", "bystanders", false, false},
    {"bystanders/Tennis", "bystanders", false, false},
    {"bystanders/Thief", "bystanders", false, false},
    {"bystanders/LyingSleeper", "bystanders", false, false},
    {"bystanders/Walker", "bystanders", false, false},
};

// Names the loader and the stage look objects up by: no piece may take one.
const std::set<std::string> kReservedNames = {"Template",      "Dynamic",     "Static",
                                              "StartPosition", "EndPosition", "Humen"};

// LevelDraft::ToFile picks the same names by its own conditions, so a change here must be made
// there too. Challenge would fall to the default, but Parse refuses that family beforehand.
const char* MapType(GameMode family) {
    switch (family) {
        case GameMode::Time:
            return "TimeLevelMap";
        case GameMode::Limit:
            return "LimitLevelMap";
        default:
            return "LevelMap";
    }
}

// Walks the value with the path of what it looks at, so a refusal names the place.
class Checker {
public:
    // Empty until something fails. One Checker serves one pass over a file.
    std::string why;

    bool Fail(const std::string& where, const std::string& what) {
        // The first reason stays, as the innermost failure is the most exact. An outer step may
        // therefore call Fail again after an inner one without hiding what was found.
        if (why.empty()) why = where + ": " + what;
        return false;
    }
    // Refuses unknown keys but does not ask for missing ones; callers test those with contains. It
    // also proves that j is an object, which the lookups by key after it rely on.
    bool Keys(const Json& j, std::initializer_list<const char*> allowed, const std::string& where) {
        if (!j.is_object()) return Fail(where, "must be an object");
        for (const auto& [k, v] : j.items()) {
            bool known = false;
            for (const char* a : allowed) known = known || k == a;
            if (!known) return Fail(where, "\"" + k.substr(0, 40) + "\" is not allowed here");
        }
        return true;
    }
    bool Number(const Json& j, double lo, double hi, const std::string& where) {
        if (!j.is_number()) return Fail(where, "must be a number");
        double d = j.get<double>();
        // NaN compares false with both bounds, so the range test alone would let it through. JSON
        // text has no NaN, but a level built in code can carry one.
        if (!std::isfinite(d) || d < lo || d > hi)
            return Fail(where, "must lie from " + Num(lo) + " to " + Num(hi));
        return true;
    }
    bool Int(const Json& j, int lo, int hi, const std::string& where) {
        // Goes by how the number is stored: 3 passes and 3.0 does not. The range is compared as a
        // double, so a huge integer is refused and not cut down to an int.
        if (!j.is_number_integer()) return Fail(where, "must be a whole number");
        return Number(j, lo, hi, where);
    }
    bool Pair(const Json& j, double lo, double hi, const std::string& where) {
        // Exactly two entries, stricter than the reading in LevelDraft, which ignores further
        // ones.
        if (!j.is_array() || j.size() != 2) return Fail(where, "must be two numbers");
        return Number(j[0], lo, hi, where) && Number(j[1], lo, hi, where);
    }
    bool Name(const Json& j, const std::string& where) {
        if (!j.is_string()) return Fail(where, "must be text");
        const std::string& s = j.get_ref<const std::string&>();
        // Bytes can stand for characters here, since the loop below is meant for single-byte
        // letters and digits.
        if (s.empty() || s.size() > LevelFile::kMaxTextChars)
            return Fail(where, "must be 1 to 40 characters");
        for (char c : s)
            if (!(std::isalnum(static_cast<unsigned char>(c)) || c == ' ' || c == '_' || c == '-'))
                return Fail(where, "may hold only letters, digits, spaces, '_' and '-'");
        return true;
    }
    // Text a player reads: valid UTF-8 (the parser saw to that), no control characters and no
    // markup brackets, at most kMaxTextChars characters.
    bool Text(const Json& j, size_t minChars, const std::string& where) {
        if (!j.is_string()) return Fail(where, "must be text");
        const std::string& s = j.get_ref<const std::string&>();
        size_t chars = 0;
        for (unsigned char c : s) {
            // UTF-8 continuation bytes have the form 10xxxxxx and are not counted, so a two-byte
            // letter such as é counts as one character.
            if ((c & 0xC0) != 0x80) ++chars;
            if (c < 0x20 || c == 0x7F || c == '<' || c == '>')
                return Fail(where, "holds a control character or a markup bracket");
        }
        // minChars is 1 for a title, while an author or a levelSub may be empty.
        if (chars < minChars || chars > LevelFile::kMaxTextChars)
            return Fail(where, "must be " + std::to_string(minChars) + " to 40 characters");
        return true;
    }

    bool Map(const Json& c, GameMode family) {
        const std::string where = "level: the map";
        if (!Keys(c,
                  {"type", "totalManInHouse", "totalManRequire", "totalManMax", "levelSub", "isStartRight",
                   "isEndRight", "targetTime", "maxLength"},
                  where))
            return false;
        // The family is stored twice, in the file's own key and as the map's type, and the two
        // must agree. A type that is not text simply compares unequal.
        if (!c.contains("type") || c["type"] != MapType(family))
            return Fail(where, std::string("must be a ") + MapType(family) + " in this family");
        for (const char* k : {"totalManInHouse", "totalManRequire", "totalManMax"}) {
            if (!c.contains(k)) return Fail(where, std::string(k) + " is missing");
            if (!Int(c[k], 0, 100, where + " " + k)) return false;
        }
        for (const char* k : {"isStartRight", "isEndRight"})
            if (c.contains(k) && !c[k].is_boolean()) return Fail(where + " " + k, "must be true or false");
        if (c.contains("levelSub") && !Text(c["levelSub"], 0, where + " levelSub")) return false;
        bool timed = family == GameMode::Time, limited = family == GameMode::Limit;
        // One comparison covers both mistakes: a timed level without targetTime (false against
        // true) and another family with it (true against false). Past this point the key is there
        // whenever `timed` is set, so the lookup below is valid.
        if (c.contains("targetTime") != timed)
            return Fail(where, timed ? "targetTime is missing" : "targetTime belongs to timed levels");
        if (c.contains("maxLength") != limited)
            return Fail(where, limited ? "maxLength is missing" : "maxLength belongs to limited-rope levels");
        if (timed && !Number(c["targetTime"], 1, LevelFile::kMaxTime, where + " targetTime")) return false;
        if (limited && !Number(c["maxLength"], 1, LevelFile::kMaxRope, where + " maxLength")) return false;
        return true;
    }

    // Part has already matched the name. With two keys allowed, a marker can bring no prefab,
    // rotation or scale.
    bool Marker(const Json& j, const std::string& where) {
        if (!Keys(j, {"name", "position"}, where)) return false;
        if (!j.contains("position")) return Fail(where, "has no position");
        return Pair(j["position"], -LevelFile::kMaxCoordinate, LevelFile::kMaxCoordinate,
                    where + " position");
    }

    bool Piece(const Json& j, const std::string& where, bool person) {
        if (!Keys(j, {"prefab", "name", "position", "rotation", "scale", "set"}, where)) return false;
        if (!j.contains("prefab") || !j["prefab"].is_string()) return Fail(where, "names no prefab");
        const std::string& prefab = j["prefab"].get_ref<const std::string&>();
        const PalettePiece* piece = LevelFile::FindPiece(prefab);
        // For a person, `piece` is null because the palette has no "Person". The tests below then
        // let a person mirror but not grow, and refuse it a "set".
        if (person ? prefab != "Person" : !piece)
            return Fail(where, "\"" + prefab.substr(0, 40) + "\" is not a piece a level may hold here");
        // The name is optional. The names ToFile gives, such as "Piece3", pass both tests.
        if (j.contains("name")) {
            if (!Name(j["name"], where + " name")) return false;
            if (kReservedNames.contains(j["name"].get<std::string>()))
                return Fail(where + " name", "is reserved");
        }
        if (!j.contains("position")) return Fail(where, "has no position");
        const double c = LevelFile::kMaxCoordinate;
        if (!Pair(j["position"], -c, c, where + " position")) return false;
        if (j.contains("rotation") && !Number(j["rotation"], -360, 360, where + " rotation")) return false;
        if (j.contains("scale")) {
            const Json& s = j["scale"];
            double lo = LevelFile::kMinScale, hi = LevelFile::kMaxScale;
            bool scalable = piece && piece->scalable;
            // Every piece mirrors (a scale of -1 on an axis); only some grow or shrink.
            auto axis = [&](const Json& v, const std::string& w) {
                // Number comes first because the get below needs a numeric value. For a piece that
                // does not scale, 1 and -1 pass while 0 and 1.25 are refused.
                if (!Number(v, -hi, hi, w)) return false;
                double a = std::fabs(v.get<double>());
                if (scalable ? a < lo : a != 1)
                    return Fail(w, scalable ? "is too small" : "may only mirror (1 or -1)");
                return true;
            };
            // A single number stands for both axes, as LevelDraft reads it, and needs checking
            // once.
            if (s.is_array()) {
                if (s.size() != 2) return Fail(where + " scale", "must be a number or two numbers");
                if (!axis(s[0], where + " scale") || !axis(s[1], where + " scale")) return false;
            } else if (!axis(s, where + " scale")) {
                return false;
            }
        }
        if (j.contains("set")) {
            if (!piece || !piece->sized) return Fail(where, "\"set\" is only for sized pieces");
            const Json& set = j["set"];
            if (!Keys(set, {"BoxCollider2D", "SpriteRenderer"}, where + " set")) return false;
            for (const auto& [k, v] : set.items()) {
                // If Keys has already failed, its reason stands and the Fail here only returns
                // false. The size is checked in each component given; that the two agree is not
                // asked.
                if (!Keys(v, {"size"}, where + " set " + k) || !v.contains("size"))
                    return Fail(where + " set " + k, "needs a size");
                if (!Pair(v["size"], 0.1, LevelFile::kMaxSize, where + " set " + k + " size")) return false;
            }
        }
        // The count runs on across Dynamic, Static and the people in Humen, so the limit holds for
        // the level as a whole. The piece that reaches kMaxPieces still passes and the next one
        // fails.
        return ++pieces_ <= LevelFile::kMaxPieces || Fail("level", "holds more than 200 pieces");
    }

    bool Part(const Json& part, const char* name, bool isStatic) {
        const std::string where = std::string("level: ") + name;
        if (!Keys(part, {"name", "children"}, where)) return false;
        if (!part.contains("name") || part["name"] != name) return Fail(where, "is missing or misnamed");
        // Dynamic may go without children, which is how ToFile writes it; Static may not, since it
        // has to hold the markers.
        if (!part.contains("children")) return !isStatic || Fail(where, "holds no start and end");
        const Json& ch = part["children"];
        if (!ch.is_array()) return Fail(where, "children must be a list");
        int starts = 0, ends = 0, humen = 0;
        for (size_t i = 0; i < ch.size(); ++i) {
            const Json& c = ch[i];
            std::string w = where + " object " + std::to_string(i + 1);
            // An entry that is not an object gets an empty name, falls through to Piece and is
            // refused there with a proper reason.
            std::string n = c.is_object() && c.contains("name") && c["name"].is_string()
                                ? c["name"].get<std::string>()
                                : "";
            // A marker is known by its name together with the lack of a prefab. An entry named
            // "StartPosition" that does have a prefab goes on to Piece, which refuses the name as
            // reserved; a bare marker in Dynamic fails there for naming no prefab.
            if (isStatic && (n == "StartPosition" || n == "EndPosition") && !c.contains("prefab")) {
                if (!Marker(c, where + " " + n)) return false;
                ++(n == "StartPosition" ? starts : ends);
            } else if (isStatic && n == "Humen" && !c.contains("prefab")) {
                if (!Keys(c, {"name", "children"}, w)) return false;
                ++humen;
                if (c.contains("children")) {
                    if (!c["children"].is_array()) return Fail(w, "children must be a list");
                    // People are numbered from 1 in messages and go through the same checks as
                    // pieces, so they use up the piece limit too.
                    for (size_t p = 0; p < c["children"].size(); ++p)
                        if (!Piece(c["children"][p], "level: Humen person " + std::to_string(p + 1), true))
                            return false;
                }
            } else if (!Piece(c, w, false)) {
                return false;
            }
        }
        // Can be judged only after the loop, when the whole list has been counted: a missing
        // marker and a doubled one both fail here.
        if (isStatic && (starts != 1 || ends != 1 || humen > 1))
            return Fail(where, "must hold one StartPosition, one EndPosition and at most one Humen");
        return true;
    }

    bool Level(const Json& level, GameMode family) {
        if (!Keys(level, {"name", "components", "children"}, "level")) return false;
        if (level.contains("name") && !Name(level["name"], "level name")) return false;
        // Exactly one, because LevelDraft reads just the first component and a second would pass
        // unnoticed there.
        if (!level.contains("components") || !level["components"].is_array() ||
            level["components"].size() != 1)
            return Fail("level", "must carry exactly one map");
        if (!Map(level["components"][0], family)) return false;
        if (!level.contains("children") || !level["children"].is_array() || level["children"].size() != 1)
            return Fail("level", "must hold exactly the template");
        const Json& tmpl = level["children"][0];
        if (!Keys(tmpl, {"name", "children"}, "level: Template")) return false;
        if (!tmpl.contains("name") || tmpl["name"] != "Template")
            return Fail("level: Template", "is missing or misnamed");
        if (!tmpl.contains("children") || !tmpl["children"].is_array() || tmpl["children"].size() != 2)
            return Fail("level: Template", "must hold Dynamic and then Static");
        // The parts are taken by position, so Dynamic must come first. Static is not looked at
        // when Dynamic fails, and the reason then concerns Dynamic.
        return Part(tmpl["children"][0], "Dynamic", false) && Part(tmpl["children"][1], "Static", true);
    }

    // The solution: ordinary script actions, none that starts a level, changes the clock or reaches
    // outside the level; numbers finite and bounded, texts short.
    bool Values(const Json& j, const std::string& where) {
        if (j.is_number()) return Number(j, -1e4, 1e4, where);
        // The limit is in bytes, not characters, unlike the one in Text.
        if (j.is_string())
            return j.get_ref<const std::string&>().size() <= 64 || Fail(where, "holds a text too long");
        if (j.is_array() || j.is_object()) {
            if (j.size() > 64) return Fail(where, "is too long");
            // Goes down through nested lists and objects, with the limit of 64 entries applied
            // anew at each level. Looping over an object yields its values, so keys inside an
            // action are not looked at here; true, false and null pass.
            for (const auto& v : j)
                if (!Values(v, where)) return false;
        }
        return true;
    }
    bool Solution(const Json& s) {
        if (!s.is_array()) return Fail("solution", "must be a list of actions");
        if (s.empty() || s.size() > LevelFile::kMaxActions)
            return Fail("solution", "must hold 1 to 400 actions");
        for (size_t i = 0; i < s.size(); ++i) {
            std::string w = "solution action " + std::to_string(i + 1);
            // Keys also refuses an action that is not an object. "start" is not in the list, so
            // the one SolutionScript puts in front stays the only top-level start.
            if (!Keys(s[i],
                      {"drag", "speed", "hold", "until", "timeout", "wait", "tap", "tap_world", "press",
                       "move", "release", "expect"},
                      w))
                return false;
            if (!Values(s[i], w)) return false;
        }
        return true;
    }

private:
    // Starts at zero with each Checker; reusing one for a second level would add the two counts
    // together.
    size_t pieces_ = 0;

    static std::string Num(double d) {
        char buf[32];
        // %g drops trailing zeros, so a bound reads "0.1" or "360" where std::to_string would give
        // "0.100000".
        std::snprintf(buf, sizeof buf, "%g", d);
        return buf;
    }
};

}  // namespace

const std::vector<PalettePiece>& LevelFile::Palette() {
    return kPalette;
}

// Compares the full name, including a folder as in "bystanders/Perch", and gives null for an
// unknown one. The result points into the constant palette, so it may be kept.
const PalettePiece* LevelFile::FindPiece(std::string_view prefab) {
    for (const PalettePiece& p : kPalette)
        if (prefab == p.prefab) return &p;
    return nullptr;
}

// `out` is cleared first and is to be used only when this returns true; otherwise `why` holds the
// reason. The steps run from cheap to deep, and each relies on the types proved by the one before.
bool LevelFile::Parse(std::string_view text, LevelFile& out, std::string& why) {
    out = LevelFile{};
    // Tested before parsing, so an oversized text costs no parsing time or memory.
    if (text.size() > kMaxBytes) {
        why = "the file is larger than " + std::to_string(kMaxBytes / 1024) + " KiB";
        return false;
    }
    Json j;
    std::string parseWhy;
    if (!JsonText::Parse(text, j, &parseWhy)) {
        why = "the file is not a level file (" + parseWhy.substr(0, 120) + ")";
        return false;
    }
    Checker c;
    // Also makes sure that the top level is an object, which the lookups by key below need.
    if (!c.Keys(j, {"zipline", "title", "author", "family", "level", "solution"}, "the file")) {
        why = c.why;
        return false;
    }
    // Every key is required, so an empty author still has to be written as "".
    for (const char* k : {"zipline", "title", "author", "family", "level", "solution"})
        if (!j.contains(k)) {
            why = std::string("the file has no \"") + k + "\"";
            return false;
        }
    // Compared as a double because a huge integer converted to int could wrap round onto kVersion.
    if (!j["zipline"].is_number_integer() || j["zipline"].get<double>() != kVersion) {
        why = "the file is of a version this game does not read";
        return false;
    }
    // ParseGameMode writes straight into out.family. Challenge is a mode it may yield but not one
    // a level file can have, so it is refused separately.
    if (!j["family"].is_string() || !ParseGameMode(j["family"].get<std::string>(), out.family) ||
        out.family == GameMode::Challenge) {
        why = "family: must be Normal, Time or Limit";
        return false;
    }
    // Must come before the get calls below, which throw when the value is not text.
    if (!c.Text(j["title"], 1, "title") || !c.Text(j["author"], 0, "author")) {
        why = c.why;
        return false;
    }
    out.title = j["title"].get<std::string>();
    out.author = j["author"].get<std::string>();
    // The level and the solution are moved in unchecked and judged by Validate. If it refuses
    // them, `out` is emptied so that no refused level stays behind in it.
    out.level = std::move(j["level"]);
    out.solution = std::move(j["solution"]);
    if (!out.Validate(why)) {
        out = LevelFile{};
        return false;
    }
    return true;
}

// Works on the fields alone, so it serves a file just parsed and one made by LevelDraft::ToFile
// alike. The texts are wrapped in Json because Checker::Text takes a JSON value.
bool LevelFile::Validate(std::string& why) const {
    Checker c;
    if (!c.Text(Json(title), 1, "title") || !c.Text(Json(author), 0, "author") || !c.Level(level, family) ||
        !c.Solution(solution)) {
        why = c.why;
        return false;
    }
    // The actions must also be ones the script runner takes, with usable arguments.
    std::string scriptWhy;
    // Run last, once the solution is known to be a bounded list of objects. The id "check" only
    // fills in the start action that SolutionScript adds.
    if (!ScriptRunner::Check(SolutionScript("check"), scriptWhy)) {
        why = "solution: " + scriptWhy.substr(0, 160);
        return false;
    }
    return true;
}

// Writes the six keys that Parse requires. Nothing is checked here, and dump throws if a text is
// not valid UTF-8.
std::string LevelFile::Write() const {
    Json j;
    j["zipline"] = kVersion;
    j["title"] = title;
    j["author"] = author;
    j["family"] = GameModeName(family);
    j["level"] = level;
    j["solution"] = solution;
    return j.dump(2) + "\n";
}

std::string LevelFile::Id() const {
    // The solution is left out, so winning the level again in another way keeps its id, while a
    // new title or author gives a new one. Json keeps object keys sorted, so the order in which
    // they were set does not matter. Changing these fields or the form of the dump would change
    // the id of every level.
    Json j{{"title", title}, {"author", author}, {"family", GameModeName(family)}, {"level", level}};
    std::string text = j.dump();
    // FNV-1a: stable across runs and machines, which std::hash is not.
    uint64_t h = 1469598103934665603ull;
    // The bytes must be unsigned: a negative char would be sign-extended and flip the upper bits
    // of the hash. The multiplication wraps at 64 bits, which is well defined for unsigned
    // numbers.
    for (unsigned char ch : text) {
        h ^= ch;
        h *= 1099511628211ull;
    }
    // Sixteen hex digits, padded with zeros, and the closing null.
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
}

// Puts the start action in front, so a solution of three actions gives a script of four. A
// solution that is not a list adds nothing, which leaves a script that just starts the level.
nlohmann::json LevelFile::SolutionScript(const std::string& id) const {
    Json actions = Json::array({Json{{"start", Json{{"my_level", id}}}}});
    if (solution.is_array())
        for (const Json& a : solution) actions.push_back(a);
    return Json{{"actions", actions}};
}

}  // namespace zr
