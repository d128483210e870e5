/*
 * Answers file queries through the error_code overloads of std::filesystem, and loads a whole file
 * in 64 KB binary chunks held to a byte limit. A refused or failed read returns false with an
 * optional reason.
 */
#include "engine/platform/Files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace zr {
namespace fs = std::filesystem;

bool Files::IsFile(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool Files::Read(const std::string& path, std::string& out, std::string* why, size_t maxBytes) {
    out.clear();
    // Chunks may already be in out when a later step fails, so it is cleared again and no caller
    // sees half a file.
    auto fail = [&](std::string reason) {
        out.clear();
        if (why) *why = std::move(reason);
        return false;
    };
    std::error_code ec;
    fs::file_status st = fs::status(path, ec);
    // A missing file can set ec too, so that one error gets the plain text while others keep the
    // system's message.
    if (ec || !fs::exists(st))
        return fail(ec && ec != std::errc::no_such_file_or_directory ? ec.message() : "no such file");
    if (!fs::is_regular_file(st)) return fail("not a regular file");
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return fail(std::strerror(errno));
    // Read one byte past the limit: a file that grows while it is read is caught as well.
    char buf[65536];
    size_t n = 0;
    bool tooLarge = false;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
        if (out.size() + n > maxBytes) {
            tooLarge = true;
            break;
        }
        out.append(buf, n);
    }
    // fread returns 0 both at the end of the file and on an error; only ferror tells them apart,
    // and it must be asked before fclose.
    bool error = std::ferror(f) != 0;
    std::fclose(f);
    if (tooLarge) return fail("larger than " + std::to_string(maxBytes) + " bytes");
    if (error) return fail("read error");
    return true;
}

}  // namespace zr
