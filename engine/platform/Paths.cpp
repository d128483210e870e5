/*
 * Works out where the game keeps its player data and finds its assets, and builds paths inside
 * those folders. Each folder is resolved on first request and cached in a file-level string, which
 * a setter can replace. The default data folder comes from SDL, or the system's temporary folder
 * if SDL gives none, and files from the older nested folder are moved up before it is used. The
 * assets folder comes from an environment variable or the first candidate that holds scenes.
 */
#include "engine/platform/Paths.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <vector>

#include "engine/base/Log.h"

namespace zr {
namespace fs = std::filesystem;
namespace {
// Empty means not resolved yet. DataDir() returns a reference to this string, so a later
// SetDataDir() changes what holders of that reference read.
std::string gDataDir;
std::string gAssetsDir;
constexpr const char* kFolder = "ZiplineRescue";

std::string PrefPath(const char* org) {
    std::string dir;
    if (char* pref = SDL_GetPrefPath(org, kFolder)) {
        dir = pref;
        SDL_free(pref);
        while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    }
    return dir;
}
}  // namespace

// Earlier versions kept player data one folder deeper (the game's name twice).
std::string Paths::MoveOldDataInto(const std::string& dir) {
    fs::path old = fs::path(dir) / kFolder;
    std::error_code ec;
    // Needs a store in the old folder and none in dir, so a store already in dir is not replaced
    // and a finished move is not repeated.
    if (!fs::exists(old / "prefs.sqlite", ec) || fs::exists(fs::path(dir) / "prefs.sqlite", ec)) return dir;
    // Collected before any rename, because changing a directory while iterating over it can change
    // what the iterator yields.
    std::vector<fs::directory_entry> entries;
    for (const auto& entry : fs::directory_iterator(old, ec)) entries.push_back(entry);
    // The store's journal files before the store itself, then the rest.
    auto rank = [](const fs::directory_entry& e) {
        std::string n = e.path().filename().string();
        // A prefix test: prefs.sqlite-wal ranks 0, prefs.sqlite ranks 1 and anything else ranks 2.
        return n.rfind("prefs.sqlite-", 0) == 0 ? 0 : n == "prefs.sqlite" ? 1 : 2;
    };
    std::stable_sort(entries.begin(), entries.end(),
                     [&](const auto& a, const auto& b) { return rank(a) < rank(b); });
    for (const auto& entry : entries) {
        fs::path to = fs::path(dir) / entry.path().filename();
        // A rename could replace a file of the same name, so that entry stays behind, and the old
        // folder with it.
        if (fs::exists(to, ec)) continue;
        fs::rename(entry.path(), to, ec);
        if (ec) {
            // The store decides where the data is: its files are moved first.
            std::string kept = fs::exists(fs::path(dir) / "prefs.sqlite", ec) ? dir : old.string();
            Log::Error("PREFS: cannot move ", entry.path().string(), " to ", dir, ": ", ec.message(),
                       "; the player data stays in ", kept);
            // Stops at the first failure: old if the store has not moved yet, dir if only a later
            // file failed.
            return kept;
        }
    }
    fs::remove(old, ec);  // only when empty
    Log::Info("PREFS: moved the player data from ", old.string(), " to ", dir);
    return dir;
}

std::string Paths::DefaultDataDir() {
    std::string dir = PrefPath("");
    return dir.empty() ? (fs::temp_directory_path() / kFolder).string() : dir;
}

const std::string& Paths::DataDir() {
    if (gDataDir.empty()) {
        gDataDir = MoveOldDataInto(DefaultDataDir());
        std::error_code ec;
        fs::create_directories(gDataDir, ec);
    }
    return gDataDir;
}

// Skips MoveOldDataInto(), so nested data under a folder set here stays where it is.
void Paths::SetDataDir(const std::string& dir) {
    gDataDir = dir;
    std::error_code ec;
    fs::create_directories(gDataDir, ec);
    if (ec) Log::Error("ENGINE: cannot create data directory ", dir, ": ", ec.message());
}

namespace {
// An installed game finds its assets from where its executable is, so the whole install can move
// (another prefix, a scratch root); a build tree still reads the checkout's folder.
std::string FindAssetsDir() {
    // Taken without the scenes check below; an empty variable counts as unset.
    if (const char* env = std::getenv("ZIPLINE_ASSETS"); env && *env) {
        Log::Info("ENGINE: assets from ", env, " (ZIPLINE_ASSETS)");
        return env;
    }
    std::vector<fs::path> candidates;
    if (char* base = SDL_GetBasePath()) {
        candidates.push_back((fs::path(base) / ZIPLINE_ASSETS_FROM_EXE).lexically_normal());
        SDL_free(base);
    }
    // Added unconditionally, so candidates.front() below is valid even when SDL reports no base
    // path.
    candidates.push_back(fs::path(ZIPLINE_SOURCE_DIR) / "assets");
    std::error_code ec;
    for (const fs::path& dir : candidates) {
        // A folder of that name without the scenes is not the game's.
        if (fs::is_directory(dir / "scenes", ec)) {
            std::string found = dir.string();
            while (found.size() > 1 && found.back() == '/') found.pop_back();
            Log::Info("ENGINE: assets from ", found);
            return found;
        }
    }
    std::string looked;
    for (const fs::path& dir : candidates) looked += (looked.empty() ? "" : ", ") + dir.string();
    Log::Error("ENGINE: no assets folder found (looked in ", looked, "); --assets DIR names it");
    return candidates.front().string();
}
}  // namespace

const std::string& Paths::AssetsDir() {
    if (gAssetsDir.empty()) gAssetsDir = FindAssetsDir();
    return gAssetsDir;
}

// An empty dir clears the cache, and the next AssetsDir() searches again.
void Paths::SetAssetsDir(const std::string& dir) {
    if (!dir.empty() && dir != gAssetsDir) Log::Info("ENGINE: assets from ", dir);
    gAssetsDir = dir;
}

std::string Paths::Asset(const std::string& relative) {
    return AssetsDir() + "/" + relative;
}
std::string Paths::Data(const std::string& relative) {
    return DataDir() + "/" + relative;
}

std::string Paths::MakeTempDir(const std::string& prefix) {
    std::random_device rd;
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path p = fs::temp_directory_path() / (prefix + "-" + std::to_string(rd()));
        std::error_code ec;
        // False when the name already exists, so another random number is tried and an existing
        // folder is not handed out here.
        if (fs::create_directory(p, ec)) return p.string();
    }
    return (fs::temp_directory_path() / prefix).string();
}

}  // namespace zr
