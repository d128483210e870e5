#pragma once
// What every fuzz target shares: a silent log, a scratch folder of its own (in memory where the
// system offers one) and a preference store that never reaches a disk.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/base/Log.h"
#include "engine/platform/Paths.h"
#include "engine/platform/PlayerPrefs.h"

namespace zr::fuzz {

inline void Quiet() {
    static bool done = [] {
        Log::SetQuiet(true);
        Log::SetLevel(LogLevel::None);
        return true;
    }();
    (void)done;
}

// A folder for this process's files, made once.
inline const std::string& Scratch() {
    static const std::string dir = [] {
        std::error_code ec;
        std::string base = std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : "";
        std::string d = base.empty() ? Paths::MakeTempDir("zipline-fuzz")
                                     : base + "/zipline-fuzz-" + std::to_string(::getpid());
        std::filesystem::create_directories(d, ec);
        return d;
    }();
    return dir;
}

// Opens the store where no file can be made: values live in memory for the whole run.
inline void MemoryPrefs() {
    static bool done = [] {
        const std::string blocked = Scratch() + "/no-store";
        std::ofstream(blocked) << "x";
        Paths::SetDataDir(Scratch());
        PlayerPrefs::Open(blocked);
        return true;
    }();
    (void)done;
}

inline std::string Text(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

inline void WriteFile(const std::string& path, const std::string& text) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// An assets folder whose listed sub-folders are the shipped ones and whose other files the
// target writes, so a fuzzed file is read the way the game reads it.
inline const std::string& AssetsWith(std::initializer_list<const char*> shipped) {
    static const std::string dir = [&] {
        std::string d = Scratch() + "/assets";
        std::error_code ec;
        std::filesystem::create_directories(d, ec);
        const std::string real = Paths::AssetsDir();
        for (const char* sub : shipped)
            std::filesystem::create_directory_symlink(real + "/" + sub, d + "/" + sub, ec);
        return d;
    }();
    return dir;
}

}  // namespace zr::fuzz
