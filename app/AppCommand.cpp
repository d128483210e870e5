/*
 * Parses the command line in one pass and keeps the registry of commands. The Options constructor
 * splits the arguments into words, looks each option up in a fixed table and then in the registry,
 * and stores accepted values in maps that the getters read. Parsing stops at the first mistake,
 * whose text stays in error_, so callers should look at error() before trusting the getters.
 * Commands must be registered before an Options is built, or their flags count as unknown; the
 * namespace-scope constants that call Add see to that before main.
 */
#include "app/AppCommand.h"

#include <charconv>
#include <cstdlib>
#include <limits>
#include <optional>

namespace zr {

namespace {

// Every option of the game besides the commands' own flags: whether it takes a value, and for a
// number, the range it must lie in.
struct OptionSpec {
    const char* name;
    bool takesValue;
    // min and max are read only when this is set; other values are kept as text and checked by
    // whoever uses them.
    bool number = false;
    long long min = 0, max = 0;
    int count = 1;
};
constexpr long long kMaxLong = std::numeric_limits<long long>::max();
const OptionSpec kOptions[] = {
    {"--headless", false},
    {"--fullscreen", false},
    {"--dev", false},
    {"--verbose", false},
    {"--help", false},
    {"--version", false},
    {"-h", false},
    {"--frames", true, true, 0, 100000000},
    {"--seed", true, true, 0, kMaxLong},
    {"--level", true, true, 1, 100000},
    {"--frame-shots", true, true, 1, 3600},
    {"--screenshot", true},
    {"--size", true},
    {"--data-dir", true},
    {"--scene", true},
    {"--shots", true},
    {"--script-limit", true},
    {"--family", true},
    {"--remote-config", true},
    {"--assets", true},
    {"--ads", true},
    {"--ads-reward", true},
    {"--online", true},
    {"--language", true},
    {"--budget", true, true, 1, 86400},
    {"--workers", true, true, 1, 64},
    {"--out", true},
    {"--write", false},
    {"--csv", true},
    {"--levels", true},
    {"--reduced-motion", false},
    {"--hold-toggle", false},
    {"--text-size", true},
    {"--cvd", true},
};

// The fixed table is searched first, so a command registering a flag already listed there would
// not change how that flag parses. For a command, name points into the registry's own string and
// is good only until the registry grows.
std::optional<OptionSpec> Find(const std::string& name) {
    for (const OptionSpec& o : kOptions)
        if (name == o.name) return o;
    for (const AppCommand& c : AppCommands::All())
        if (name == c.flag) return OptionSpec{c.flag.c_str(), c.takesValue, false, 0, 0, c.valueCount};
    return std::nullopt;
}

}  // namespace

Options::Options(int argc, char** argv) {
    if (argc > 0) program_ = argv[0];
    for (int i = 1; i < argc; ++i) args_.emplace_back(argv[i]);
    for (size_t i = 0; i < args_.size() && error_.empty(); ++i) {
        const std::string& a = args_[i];
        // Refuses an empty word and a lone "-" as well as plain words.
        if (a.size() < 2 || a[0] != '-') {
            error_ = "unexpected argument \"" + a + "\"";
            break;
        }
        // Splits at the first "=", so --out=a=b gives the value "a=b". Without one, eq is npos and
        // substr takes the whole word.
        size_t eq = a.find('=');
        std::string name = a.substr(0, eq);
        auto spec = Find(name);
        if (!spec) {
            error_ = "unknown option " + name;
            break;
        }
        std::string value;
        if (spec->takesValue && spec->count > 1) {
            // Several values, each its own word: none may be missing or look like an option.
            std::vector<std::string> words;
            // The "=" form gathers no words here and so ends in the error below. A word with a
            // single dash, such as -5, is accepted as a value.
            while (eq == std::string::npos && static_cast<int>(words.size()) < spec->count &&
                   i + 1 < args_.size() && !args_[i + 1].empty() && args_[i + 1].rfind("--", 0) != 0)
                words.push_back(args_[++i]);
            if (static_cast<int>(words.size()) < spec->count) {
                error_ = name + " needs " + std::to_string(spec->count) + " values";
                break;
            }
            // The first word also goes into values_, so has() and get() work for these flags too.
            values_[name] = words.front();
            words_[name] = std::move(words);
            continue;
        }
        if (!spec->takesValue) {
            if (eq != std::string::npos) error_ = name + " takes no value";
        } else if (eq != std::string::npos) {
            value = a.substr(eq + 1);
        } else if (i + 1 < args_.size() && args_[i + 1].rfind("--", 0) != 0) {
            // Moving i on keeps the loop from reading the value as an option. A value that itself
            // starts with "--" has to be written with "=".
            value = args_[++i];
        } else {
            error_ = name + " needs a value";
        }
        // Catches --out= and an empty next word, which the branches above let through.
        if (error_.empty() && spec->takesValue && value.empty()) error_ = name + " needs a value";
        if (error_.empty() && spec->number) {
            long long n = 0;
            auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n, 10);
            // The whole text must be used up: "12x" stops at x and is refused, as is a number too
            // large for long long.
            if (ec != std::errc() || end != value.data() + value.size() || n < spec->min || n > spec->max)
                error_ = name + " wants a whole number from " + std::to_string(spec->min) + " to " +
                         std::to_string(spec->max) + ", got " + value;
        }
        // A bare flag is stored with an empty value so that has() finds it. A repeated option
        // keeps its last value.
        values_[name] = value;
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
    // Tested apart because strtoll would turn empty text into 0 instead of the fallback.
    if (!v || v->empty()) return fallback;
    char* end = nullptr;
    long long n = std::strtoll(v->c_str(), &end, 10);
    return end && *end == '\0' ? n : fallback;
}

std::vector<std::string> Options::values(const std::string& flag) const {
    auto it = words_.find(flag);
    if (it != words_.end()) return it->second;
    auto v = get(flag);
    return v ? std::vector<std::string>{*v} : std::vector<std::string>{};
}

namespace {
// A function-local static is built on first use, so Add works from any file's static initialiser,
// whatever order those files are initialised in.
std::vector<AppCommand>& Table() {
    static std::vector<AppCommand> t;
    return t;
}
}  // namespace

// The constant true lets a namespace-scope constant be initialised by the call, which is what
// makes it run.
bool AppCommands::Add(AppCommand command) {
    Table().push_back(std::move(command));
    return true;
}

const std::vector<AppCommand>& AppCommands::All() {
    return Table();
}

}  // namespace zr
