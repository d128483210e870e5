#include "engine/platform/Paths.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <random>

#include "engine/base/Log.h"

namespace zr {
namespace fs = std::filesystem;
namespace {
std::string gDataDir;
std::string gAssetsDir;
}  // namespace

const std::string& Paths::DataDir() {
    if (gDataDir.empty()) {
        if (char* pref = SDL_GetPrefPath("ZiplineRescue", "ZiplineRescue")) {
            gDataDir = pref;
            SDL_free(pref);
            while (gDataDir.size() > 1 && gDataDir.back() == '/') gDataDir.pop_back();
        } else {
            gDataDir = (fs::temp_directory_path() / "ZiplineRescue").string();
        }
        std::error_code ec;
        fs::create_directories(gDataDir, ec);
    }
    return gDataDir;
}

void Paths::SetDataDir(const std::string& dir) {
    gDataDir = dir;
    std::error_code ec;
    fs::create_directories(gDataDir, ec);
    if (ec) Log::Error("ENGINE: cannot create data directory ", dir, ": ", ec.message());
}

const std::string& Paths::AssetsDir() {
    if (gAssetsDir.empty()) {
        if (const char* env = std::getenv("ZIPLINE_ASSETS")) {
            gAssetsDir = env;
        } else {
            gAssetsDir = ZIPLINE_SOURCE_DIR;
            gAssetsDir += "/assets";
        }
    }
    return gAssetsDir;
}

void Paths::SetAssetsDir(const std::string& dir) {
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
        if (fs::create_directory(p, ec)) return p.string();
    }
    return (fs::temp_directory_path() / prefix).string();
}

}  // namespace zr
