/*
 * Keeps the player's levels on disk and in two id lists held as preferences: the listed levels in
 * order, and the ids made here. Import tries a level out before it hands it to Store, which writes
 * the files and then lists the id. Load, List and Record start from the id list, not from the
 * folder, so they pass over a file whose id is not listed. Both lists are read through Ids and
 * written through WriteIds: a change alters a copy and writes the list back whole.
 */
#include "editor/MyLevels.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "core/LevelChecker.h"
#include "engine/base/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"
#include "engine/platform/PlayerPrefs.h"
#include "services/LevelProgress.h"

namespace zr {
namespace {

// Splits the preference at its commas, keeping the order. An empty piece, as between two commas in
// a row, is passed over without a warning, and a preference that is not set gives an empty list.
std::vector<std::string> Ids(const char* key = MyLevels::kListKey) {
    std::vector<std::string> out;
    std::string list = PlayerPrefs::GetString(key, "");
    size_t start = 0;
    while (start < list.size()) {
        size_t comma = list.find(',', start);
        if (comma == std::string::npos) comma = list.size();
        std::string id = list.substr(start, comma - start);
        // Ids are ours (16 hexadecimal digits): anything else in the list is not a file name.
        bool ok = id.size() == 16 && id.find_first_not_of("0123456789abcdef") == std::string::npos;
        if (ok)
            out.push_back(id);
        else if (!id.empty())
            Log::Warning("EDITOR: \"", id.substr(0, 40), "\" in ", key, " is not a level id; left out");
        // For the last piece comma equals the size, so start ends up past it and the loop stops: a
        // single id of 16 digits gives 17.
        start = comma + 1;
    }
    return out;
}

// Writes beside the target and renames over it, so a reader sees the old file or the new one.
void WriteIds(const char* key, const std::vector<std::string>& ids) {
    // The callers here build on what Ids returned, so an entry Ids rejected drops out of the
    // preference at the next write.
    std::string list;
    for (const std::string& id : ids) list += (list.empty() ? "" : ",") + id;
    PlayerPrefs::SetString(key, list);
    PlayerPrefs::Save();
}

bool WriteWhole(const std::filesystem::path& path, const std::string& text) {
    // The suffix goes after the full name ("ID.json.part"), so the files of one level do not share
    // a temporary, and it stays in the same folder, where a rename need not cross file systems.
    std::filesystem::path tmp = path;
    tmp += ".part";
    {
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        if (!f) return false;
        f << text;
        // Flushing makes a full disk show in the stream's state while the old file is still in
        // place. The block's end then closes the stream before the rename, which Windows can
        // refuse for an open file.
        f.flush();
        if (!f) return false;
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    if (ec) std::filesystem::remove(tmp, ec);
    return !ec;
}

}  // namespace

std::string MyLevels::Dir() {
    return Paths::Data("mylevels");
}

bool MyLevels::ReadFile(const std::string& path, LevelFile& out, std::string& why) {
    std::string text, readWhy;
    if (!Files::Read(path, text, &readWhy, LevelFile::kMaxBytes)) {
        why = "cannot read " + path + ": " + readWhy;
        return false;
    }
    return LevelFile::Parse(text, out, why);
}

bool MyLevels::Store(const LevelFile& file, std::string& id, std::string& why) {
    if (!file.Validate(why)) return false;
    // The id comes from the content, so storing the same level again overwrites its own files and
    // keeps its place in the list. It is set before the writes: a filled id does not mean success.
    id = file.Id();
    std::error_code ec;
    std::filesystem::path dir = Dir();
    // The error is not looked at here, since a folder that could not be made shows up as a failed
    // open in WriteWhole.
    std::filesystem::create_directories(dir, ec);
    // The asset and the solution first: the level file is what makes the level listed.
    if (!WriteWhole(dir / (id + ".json"), file.level.dump(2) + "\n") ||
        !WriteWhole(dir / (id + ".solution.json"), file.SolutionScript(id).dump(2) + "\n") ||
        !WriteWhole(dir / (id + ".zipline"), file.Write())) {
        why = "cannot write into " + dir.string();
        Log::Error("EDITOR: ", why);
        return false;
    }
    std::vector<std::string> ids = Ids();
    if (std::find(ids.begin(), ids.end(), id) == ids.end()) {
        ids.push_back(id);
        WriteIds(kListKey, ids);
    }
    Log::Info("EDITOR: stored \"", file.title, "\" as my level ", id);
    return true;
}

bool MyLevels::Import(const LevelFile& file, std::string& id, std::string& why) {
    if (!file.Validate(why)) return false;
    std::error_code ec;
    std::filesystem::path dir = Dir();
    std::filesystem::create_directories(dir, ec);
    // CheckFile takes a path, so the asset needs a file first. A name of its own keeps a stored
    // "ID.json" of the same level untouched if the check fails.
    std::filesystem::path probe = dir / (file.Id() + ".check.json");
    if (!WriteWhole(probe, file.level.dump(2) + "\n")) {
        why = "cannot write into " + dir.string();
        return false;
    }
    LevelCheck check = LevelChecker::CheckFile(file.family, probe.string());
    // Removed before the result is looked at, so a refused level does not leave its probe behind.
    std::filesystem::remove(probe, ec);
    if (!check.errors.empty()) {
        why = "the level does not play: " + check.errors.front();
        Log::Warning("EDITOR: \"", file.title, "\" refused: ", why);
        return false;
    }
    return Store(file, id, why);
}

bool MyLevels::Load(const std::string& id, LevelFile& out, std::string& why) {
    std::vector<std::string> ids = Ids();
    // The id joins a path only after it matched one that passed the check in Ids, so text such as
    // "../x" ends here.
    if (std::find(ids.begin(), ids.end(), id) == ids.end()) {
        why = "no level " + id.substr(0, 40) + " in my levels";
        return false;
    }
    return ReadFile((std::filesystem::path(Dir()) / (id + ".zipline")).string(), out, why);
}

std::vector<MyLevel> MyLevels::List() {
    std::vector<MyLevel> out;
    for (const std::string& id : Ids()) {
        LevelFile f;
        std::string why;
        // The id stays in the preference, so the level shows again once its file can be read.
        if (!Load(id, f, why)) {
            Log::Warning("EDITOR: my level ", id, " is left out: ", why);
            continue;
        }
        out.push_back({id, f.title, f.author, f.family, LevelProgress::MyLevelStars(id)});
    }
    return out;
}

LevelDataRef MyLevels::Record(const std::string& id) {
    std::vector<std::string> ids = Ids();
    auto it = std::find(ids.begin(), ids.end(), id);
    if (it == ids.end()) return nullptr;
    LevelFile f;
    std::string why;
    if (!Load(id, f, why)) {
        Log::Warning("EDITOR: my level ", id, " cannot be played: ", why);
        return nullptr;
    }
    // The asset played is written afresh from the checked level file, whatever became of the
    // copy beside it.
    std::filesystem::path asset = std::filesystem::path(Dir()) / (id + ".json");
    if (!WriteWhole(asset, f.level.dump(2) + "\n")) {
        Log::Error("EDITOR: cannot write ", asset.string());
        return nullptr;
    }
    // The number counts listed ids, including those List leaves out: with three ids and the second
    // one broken, the third is number 3 here but the second entry of List.
    LevelDataRef record = LevelData::Make(static_cast<int>(it - ids.begin()) + 1, f.family);
    record->custom = id;
    record->file = asset.string();
    record->title = f.title;
    return record;
}

void MyLevels::MarkMade(const std::string& id) {
    std::vector<std::string> made = Ids(kMadeKey);
    if (std::find(made.begin(), made.end(), id) != made.end()) return;
    made.push_back(id);
    WriteIds(kMadeKey, made);
}

bool MyLevels::IsMade(const std::string& id) {
    std::vector<std::string> made = Ids(kMadeKey);
    return std::find(made.begin(), made.end(), id) != made.end();
}

void MyLevels::Remove(const std::string& id) {
    // The made mark goes too. The same level opened later from a file gets the same id, and a mark
    // left behind would make it editable.
    for (const char* key : {kListKey, kMadeKey}) {
        std::vector<std::string> ids = Ids(key);
        auto it = std::find(ids.begin(), ids.end(), id);
        if (it == ids.end()) continue;
        ids.erase(it);
        WriteIds(key, ids);
    }
}

bool MyLevels::Export(const LevelFile& file, std::string& path, std::string& why) {
    if (!file.Validate(why)) return false;
    std::error_code ec;
    std::filesystem::path dir = Paths::Data("shared");
    std::filesystem::create_directories(dir, ec);
    // The id lists are not touched, and sharing the same level again writes to the same file name.
    std::filesystem::path to = dir / (file.Id() + ".zipline");
    if (!WriteWhole(to, file.Write())) {
        why = "cannot write " + to.string();
        Log::Error("EDITOR: ", why);
        return false;
    }
    path = to.string();
    Log::Info("EDITOR: shared \"", file.title, "\" as ", path);
    return true;
}

}  // namespace zr
