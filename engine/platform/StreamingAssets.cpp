#include "engine/platform/StreamingAssets.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/base/Log.h"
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
    out.clear();
    std::error_code ec;
    std::ifstream in;
    if (std::filesystem::is_regular_file(path, ec)) in.open(path, std::ios::binary);
    if (!in.is_open()) {
        Log::Warning("ASSETS: cannot open ", path);
        return false;
    }
    std::ostringstream s;
    s << in.rdbuf();
    if (in.bad()) {
        Log::Warning("ASSETS: cannot read ", path);
        return false;
    }
    out = s.str();
    return true;
}

std::shared_ptr<HttpRequest> StreamingAssets::Read(const std::string& path, float timeoutSeconds) {
    if (IsRemote(path)) return HttpClient::Get(path, timeoutSeconds);
    std::string text;
    if (!ReadAllText(path, text)) return HttpRequest::Answered(path, 404, "", "cannot read " + path);
    return HttpRequest::Answered(path, 200, std::move(text));
}

}  // namespace zr
