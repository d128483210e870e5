/*
 * Keeps one process-wide folder setting, builds file paths from it and reads whole files, handing
 * back the same request type whether the text comes from disk or the web.
 */
#include "engine/platform/StreamingAssets.h"

#include "engine/base/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/Paths.h"

namespace zr {
namespace {
std::string gPath;
}  // namespace

std::string StreamingAssets::Path() {
    return gPath.empty() ? Paths::AssetsDir() + "/lang" : gPath;
}

void StreamingAssets::SetPath(const std::string& folderOrUrl) {
    // Trailing slashes are dropped so that Combine does not double them: "data//" becomes "data".
    // A lone "/" stays, and an empty string brings back the default folder.
    gPath = folderOrUrl;
    while (gPath.size() > 1 && gPath.back() == '/') gPath.pop_back();
}

std::string StreamingAssets::Combine(const std::string& fileName) {
    return Path() + "/" + fileName;
}

bool StreamingAssets::IsRemote(const std::string& path) {
    return path.find("://") != std::string::npos;
}

bool StreamingAssets::ReadAllText(const std::string& path, std::string& out) {
    std::string why;
    if (!Files::Read(path, out, &why)) {
        Log::Warning("ASSETS: cannot read ", path, " (", why, ")");
        return false;
    }
    return true;
}

std::shared_ptr<HttpRequest> StreamingAssets::Read(const std::string& path, float timeoutSeconds) {
    if (IsRemote(path)) return HttpClient::Get(path, timeoutSeconds);
    // The local read finishes before this returns, so timeoutSeconds has no effect on it.
    std::string text;
    if (!ReadAllText(path, text)) return HttpRequest::Answered(path, 404, "", "cannot read " + path);
    return HttpRequest::Answered(path, 200, std::move(text));
}

}  // namespace zr
