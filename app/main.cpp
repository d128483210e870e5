// The game's executable: sets up the data directory, logging and the random seed, then either
// runs a command-line tool (see AppCommand.h) or plays the game.

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "app/AppCommand.h"
#include "app/PlayLoop.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/Paths.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Screen.h"
#include "engine/scene/FrameLoop.h"
#include "engine/time/Time.h"
#include "services/AdsStandIn.h"
#include "services/MasterControl.h"
#include "services/RemoteConfig.h"

using namespace zr;

namespace {

void PrintHelp() {
    std::printf(
        "Zipline Rescue\n"
        "usage: zipline [--headless] [--frames N] [--seed N] [--data-dir DIR] [--remote-config FILE|URL]\n"
        "               [--size WxH] [--screenshot FILE] [--scene NAME] [--fullscreen]\n"
        "  --headless               no window or sound device; virtual 60 fps clock\n"
        "  --frames N               run N frames and exit\n"
        "  --screenshot FILE        after the frames, write a PNG of the picture (software renderer)\n"
        "  --size WxH               picture size in pixels (window size in points)\n"
        "  --scene NAME             start in assets/scenes/NAME.json\n"
        "  in the window: F11 fullscreen, F12 screenshot into the data folder\n");
    for (const auto& c : AppCommands::All()) std::printf("  %-24s %s\n", c.flag.c_str(), c.help.c_str());
}

int Play(const Options& opt) {
    return PlayLoop::Run(opt);
}

}  // namespace

int main(int argc, char** argv) {
    Options opt(argc, argv);
    // One portrait frame: the 9:16 design, stretching to taller phones up to 9:21; any other
    // window or picture shape shows it centred with bars.
    Screen::SetFrameShape(9.0f / 21.0f, 9.0f / 16.0f);
    if (opt.has("--help") || opt.has("-h")) {
        PrintHelp();
        return 0;
    }
    if (auto dir = opt.get("--data-dir"); dir && !dir->empty()) {
        Paths::SetDataDir(std::filesystem::absolute(*dir).string());
    } else if (opt.has("--headless")) {
        // Headless runs never touch the player's real data unless asked to.
        Paths::SetDataDir(Paths::MakeTempDir("zipline-data"));
    }
    if (auto assets = opt.get("--assets"); assets && !assets->empty()) Paths::SetAssetsDir(*assets);
    if (!Log::SetFile(Paths::Data("zipline.log")))
        Log::Warning("ENGINE: cannot open the log file in ", Paths::DataDir());
    if (opt.has("--seed")) Random::InitState(static_cast<uint64_t>(opt.getInt("--seed", 0)));
    if (auto remote = opt.get("--remote-config"); remote && !remote->empty())
        RemoteConfig::SetSource(*remote);
    // Until the advertisement networks arrive, a stand-in answers from these settings.
    AdsStandIn::Settings ads;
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

    std::optional<int> command;
    for (const auto& c : AppCommands::All())
        if (!command && opt.has(c.flag)) command = c.run(opt);
    int result = command ? *command : Play(opt);
    // The scene goes before the process's static state does.
    FrameLoop::ResetWorld();
    // Every set is already on disk; closing only folds the store's write-ahead log back in.
    HttpClient::Shutdown();
    PlayerPrefs::Close();
    return result;
}
