#pragma once
// Command-line entry points besides playing: each registers the flag that selects it
// (`--prefs-dump`, `--reminders`, ...) from its own source file, so main() stays small.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zr {

// Parsed command line: `--name value` (or `--name=value`) pairs and bare `--flag`s. Only known
// options are taken: an unknown one, a missing or malformed value, or a stray word leaves error()
// saying what is wrong.
class Options {
public:
    Options() = default;
    Options(int argc, char** argv);
    // Empty when the command line is well formed.
    const std::string& error() const { return error_; }
    bool has(const std::string& flag) const;
    std::optional<std::string> get(const std::string& flag) const;
    std::string get(const std::string& flag, const std::string& fallback) const;
    // Integer value; fallback when missing or not a number.
    long long getInt(const std::string& flag, long long fallback) const;
    // Every value of a flag that takes several (`--sheet Normal 2 sheet.png`); empty when absent.
    std::vector<std::string> values(const std::string& flag) const;
    const std::vector<std::string>& args() const { return args_; }
    const std::string& program() const { return program_; }

private:
    std::string program_;
    std::vector<std::string> args_;
    std::map<std::string, std::string> values_;
    std::map<std::string, std::vector<std::string>> words_;
    std::string error_;
};

struct AppCommand {
    std::string flag;
    std::string help;
    std::function<int(const Options&)> run;
    // The flag is followed by a value (a folder, a name).
    bool takesValue = false;
    // How many values follow it when it takes more than one (each a separate word).
    int valueCount = 1;
};

class AppCommands {
public:
    static bool Add(AppCommand command);
    static const std::vector<AppCommand>& All();
};

}  // namespace zr
