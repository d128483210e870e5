#include "app/AppCommand.h"

#include <cstdlib>

namespace zr {

Options::Options(int argc, char** argv) {
    if (argc > 0) program_ = argv[0];
    for (int i = 1; i < argc; ++i) args_.emplace_back(argv[i]);
    for (size_t i = 0; i < args_.size(); ++i) {
        const std::string& a = args_[i];
        if (a.rfind("--", 0) != 0) continue;
        size_t eq = a.find('=');
        if (eq != std::string::npos) {
            values_[a.substr(0, eq)] = a.substr(eq + 1);
        } else if (i + 1 < args_.size() && args_[i + 1].rfind("--", 0) != 0) {
            values_[a] = args_[i + 1];
            ++i;
        } else {
            values_[a] = "";
        }
    }
}

bool Options::has(const std::string& flag) const {
    return values_.contains(flag);
}

std::optional<std::string> Options::get(const std::string& flag) const {
    auto it = values_.find(flag);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

std::string Options::get(const std::string& flag, const std::string& fallback) const {
    auto v = get(flag);
    return v && !v->empty() ? *v : fallback;
}

long long Options::getInt(const std::string& flag, long long fallback) const {
    auto v = get(flag);
    if (!v || v->empty()) return fallback;
    char* end = nullptr;
    long long n = std::strtoll(v->c_str(), &end, 10);
    return end && *end == '\0' ? n : fallback;
}

namespace {
std::vector<AppCommand>& Table() {
    static std::vector<AppCommand> t;
    return t;
}
}  // namespace

bool AppCommands::Add(AppCommand command) {
    Table().push_back(std::move(command));
    return true;
}

const std::vector<AppCommand>& AppCommands::All() {
    return Table();
}

}  // namespace zr
