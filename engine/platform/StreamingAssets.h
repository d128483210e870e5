#pragma once
// The folder of files the game reads whole at run time (the language files). On desktop it is a
// folder inside the assets; it may also be a web address (a path holding "://"), and then reads
// go through the HTTP client.

#include <memory>
#include <string>

#include "engine/platform/HttpRequest.h"

namespace zr {

class StreamingAssets {
public:
    // The folder: set by SetPath, else Paths::AssetsDir() + "/lang".
    static std::string Path();
    static void SetPath(const std::string& folderOrUrl);
    // Path() + "/" + fileName.
    static std::string Combine(const std::string& fileName);
    // True for a path that must be fetched over the web (it holds "://").
    static bool IsRemote(const std::string& path);
    // Reads a local file whole. False (with a log line) when it cannot be read; out is then empty.
    static bool ReadAllText(const std::string& path, std::string& out);
    // Reads path whole: a remote path is fetched with GET (answered on a later frame); a local
    // file gives a request that is already done (code 200, or 404 when it cannot be read).
    static std::shared_ptr<HttpRequest> Read(const std::string& path, float timeoutSeconds = 10.0f);
};

}  // namespace zr
