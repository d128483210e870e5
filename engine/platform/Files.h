#pragma once
// Safe file checks and reads for everything the game loads: nothing here throws (a name past the
// file system's limits is simply not there), and a read takes only a regular file of bounded size,
// so a device, a pipe or a runaway file cannot hang the game or run it out of memory.

#include <cstddef>
#include <string>

namespace zr {

class Files {
public:
    // The largest file any reader takes whole (levels, prefabs, scripts, art, settings).
    static constexpr size_t kMaxReadBytes = 8u << 20;

    // True when path names an existing regular file (following links); never throws.
    static bool IsFile(const std::string& path);
    // Reads the whole regular file at path if it holds at most maxBytes. On failure out is empty
    // and why says what was wrong ("no such file", "not a regular file", "larger than N bytes").
    static bool Read(const std::string& path, std::string& out, std::string* why = nullptr,
                     size_t maxBytes = kMaxReadBytes);
};

}  // namespace zr
