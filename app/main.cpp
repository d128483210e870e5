// The game's executable: sets up the data directory, logging and the random seed, then either
// runs a command-line tool (see AppCommand.h) or plays the game.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/AppCommand.h"
#include "app/PlayLoop.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/platform/Application.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/Paths.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/ColourVision.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"
#include "engine/scene/FrameLoop.h"
#include "engine/time/Time.h"
#include "services/Accessibility.h"
#include "services/AdsStandIn.h"
#include "services/LanguageManager.h"
#include "services/MasterAdsController.h"
#include "services/MasterControl.h"
#include "services/RemoteConfig.h"

using namespace zr;

namespace {

void PrintHelp() {
    // One line per option; the tools' lines come from their own registrations ("ARG: text"
    // puts the argument beside the flag).
    struct Line {
        std::string flag, text;
    };
    std::vector<Line> lines = {
        {"--headless", "no window or sound device; a virtual 60 fps clock"},
        {"--frames N", "run N frames and exit"},
        {"--screenshot FILE", "after the frames, write a PNG of the picture"},
        {"--size WxH", "picture size in pixels (headless) or window size in points"},
        {"--fullscreen", "start fullscreen (in the window F11 toggles, F12 writes a screenshot)"},
        {"--scene NAME", "start in the sandbox scene assets/scenes/NAME.json instead of the game"},
        {"--seed N", "seed the game's random generator"},
        {"--data-dir DIR", "keep player data (prefs.sqlite, zipline.log) in DIR"},
        {"--assets DIR", "read the game's assets from DIR"},
        {"--remote-config FILE|URL", "read the remote settings from a file or an address"},
        {"--ads house|standin", "the advertisement adapter (a window: house; headless: standin)"},
        {"--ads-reward R", "with the stand-in: a rewarded advertisement is earned, failed or closed"},
        {"--online yes|no", "the answer to \"online?\" (a window asks the network; headless: yes)"},
        {"--language EN|CN|JP|KOR|DU", "play in this language (stored as the player's choice)"},
        {"--reduced-motion", "for this run: no camera shake or zoom, bursts, pulsing UI or flashes"},
        {"--text-size small|normal|large", "for this run: the texts' size"},
        {"--hold-toggle", "for this run: a tap starts sending the people, the next tap stops them"},
        {"--cvd protanopia|deuteranopia|tritanopia", "pictures written as that colour vision sees them"},
        {"--dev", "the developer switch: free boosters and skips, open locks, key C, F1-F4"},
        {"--shots DIR", "with --script: where the script's pictures go (default .)"},
        {"--frame-shots N", "with --script: also a picture every N frames (frame-00001.png, ...)"},
        {"--script-limit S", "with --script: the script's real-time limit in seconds (default 120)"},
        {"--family F", "with --replay-solutions or --grade-plot: only that family's levels"},
        {"--level N", "with --replay-solutions: only that level"},
        {"--verbose", "with --replay-solutions or --sheet: show the game's log"},
        {"--version", "print the game's version"},
        {"--budget S", "with --solve, --solve-all: wall seconds per level (default 60)"},
        {"--workers N",
         "with --solve, --solve-all: game processes playing side by side (default: the cores)"},
        {"--out FILE", "with --solve: where the play found goes (default: a scratch folder)"},
        {"--write", "with --solve: write the play found as the level's shipped solution"},
        {"--csv FILE", "with --solve-all: the table as CSV"},
        {"--levels DIR", "with --solve, --solve-all: read the levels from DIR"},
        {"--help", "this list"},
    };
    std::vector<Line> tools;
    for (const auto& c : AppCommands::All()) {
        Line l{c.flag, c.help};
        if (size_t colon = c.help.find(": "); c.takesValue && colon != std::string::npos && colon < 40) {
            l.flag += " " + c.help.substr(0, colon);
            l.text = c.help.substr(colon + 2);
        }
        tools.push_back(l);
    }
    std::sort(tools.begin(), tools.end(), [](const Line& a, const Line& b) { return a.flag < b.flag; });
    lines.insert(lines.end() - 2, tools.begin(), tools.end());
    std::printf("Zipline Rescue\nUsage: zipline [options]\n");
    // Two spaces at least between an option and its text: man page tools split there.
    for (const Line& l : lines) std::printf("  %-26s  %s\n", l.flag.c_str(), l.text.c_str());
    std::printf("Player data lives in %s unless --data-dir or --headless says otherwise.\n",
                Paths::DefaultDataDir().c_str());
}

int Play(const Options& opt) {
    return PlayLoop::Run(opt);
}

#if defined(__SANITIZE_ADDRESS__)
#define ZR_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZR_LEAK_CHECKED 1
#endif
#endif

// What is left (the clip library, caches, static tables) goes with the process: freeing it piece
// by piece would only cost time at exit. Output is flushed first. Sanitizer builds exit normally,
// so their leak check still sees everything.
[[noreturn]] void ExitWithoutFreeing(int code) {
    std::fflush(nullptr);
#ifdef ZR_LEAK_CHECKED
    std::exit(code);
#else
    std::_Exit(code);
#endif
}

}  // namespace

int main(int argc, char** argv) {
    Options opt(argc, argv);
    // One portrait frame: the 9:16 design, stretching to taller phones up to 9:21; any other
    // window or picture shape shows it centred with bars.
    Screen::SetFrameShape(9.0f / 21.0f, 9.0f / 16.0f);
    if (!opt.error().empty()) {
        std::fprintf(stderr, "zipline: %s (zipline --help lists every option)\n", opt.error().c_str());
        return 2;
    }
    if (opt.has("--help") || opt.has("-h")) {
        PrintHelp();
        return 0;
    }
    if (opt.has("--version")) {
        std::printf("Zipline Rescue %s\n", Application::version().c_str());
        return 0;
    }
    // A data folder made for this run only goes when the run ends, however it ends.
    struct ScratchDir {
        std::string path;
        void Remove() {
            if (path.empty()) return;
            PlayerPrefs::Close();
            Log::SetFile("");
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
            path.clear();
        }
        ~ScratchDir() { Remove(); }
    } scratch;
    if (auto dir = opt.get("--data-dir"); dir && !dir->empty()) {
        Paths::SetDataDir(std::filesystem::absolute(*dir).string());
    } else if (opt.has("--headless") || opt.has("--script") || opt.has("--replay-solutions")) {
        // Headless runs and scripts (whose presets overwrite what they name) never touch the
        // player's real data unless asked to.
        scratch.path = Paths::MakeTempDir("zipline-data");
        Paths::SetDataDir(scratch.path);
    }
    if (auto assets = opt.get("--assets"); assets && !assets->empty()) Paths::SetAssetsDir(*assets);
    if (!Log::SetFile(Paths::Data("zipline.log")))
        Log::Warning("ENGINE: cannot open the log file in ", Paths::DataDir());
    if (opt.has("--seed")) Random::InitState(static_cast<uint64_t>(opt.getInt("--seed", 0)));
    if (auto remote = opt.get("--remote-config"); remote && !remote->empty())
        RemoteConfig::SetSource(*remote);
    // The scripted stand-in answers from these settings; a window asks the network whether it
    // is online unless --online says.
    const bool headless = opt.has("--headless") || opt.has("--script") || opt.has("--replay-solutions");
    AdsStandIn::Settings ads;
    if (!headless) ads.online = std::nullopt;
    if (auto adapter = opt.get("--ads"); adapter) {
        if (*adapter != "house" && *adapter != "standin") {
            std::fprintf(stderr, "zipline: --ads wants house or standin, got %s\n", adapter->c_str());
            return 2;
        }
        MasterAdsController::SetAdapterOverride(*adapter);
    }
    MasterAdsController::SetDefaultAdapter(headless ? "standin" : "house");
    if (auto reward = opt.get("--ads-reward"); reward) {
        auto r = AdsStandIn::ParseReward(*reward);
        if (!r) {
            std::fprintf(stderr, "zipline: --ads-reward wants earned, failed or closed, got %s\n",
                         reward->c_str());
            return 2;
        }
        ads.reward = *r;
    }
    if (auto online = opt.get("--online"); online) {
        auto o = AdsStandIn::ParseOnline(*online);
        if (!o) {
            std::fprintf(stderr, "zipline: --online wants yes or no, got %s\n", online->c_str());
            return 2;
        }
        ads.online = *o;
    }
    MasterControl::SetStandIn(ads);
    if (auto language = opt.get("--language"); language) {
        Language chosen;
        if (!ParseLanguage(*language, chosen)) {
            std::fprintf(stderr, "zipline: --language wants EN, CN, JP, KOR or DU, got %s\n",
                         language->c_str());
            return 2;
        }
        LanguageManager::ChooseAtStart(chosen);
    }
    if (opt.has("--reduced-motion")) Accessibility::OverrideReducedMotion(true);
    if (opt.has("--hold-toggle")) Accessibility::OverrideHoldToggle(true);
    if (auto size = opt.get("--text-size"); size) {
        TextSize chosen;
        if (!Accessibility::ParseTextSize(*size, chosen)) {
            std::fprintf(stderr, "zipline: --text-size wants small, normal or large, got %s\n",
                         size->c_str());
            return 2;
        }
        Accessibility::OverrideTextSize(chosen);
    }
    if (auto cvd = opt.get("--cvd"); cvd) {
        ColourVision::Deficiency kind;
        if (!ColourVision::Parse(*cvd, kind)) {
            std::fprintf(stderr, "zipline: --cvd wants protanopia, deuteranopia or tritanopia, got %s\n",
                         cvd->c_str());
            return 2;
        }
        RenderSystem::SetCaptureFilter(
            [kind](RenderTexture& picture) { ColourVision::Simulate(picture, kind); });
    }

    std::optional<int> command;
    for (const auto& c : AppCommands::All())
        if (!command && opt.has(c.flag)) command = c.run(opt);
    int result = command ? *command : Play(opt);
    // The scene goes before the process's static state does.
    FrameLoop::ResetWorld();
    // Closing commits what is pending and folds the store's write-ahead log back in.
    HttpClient::Shutdown();
    PlayerPrefs::Close();
    // The process ends without unwinding: the run's own data folder goes now.
    scratch.Remove();
    ExitWithoutFreeing(result);
}
