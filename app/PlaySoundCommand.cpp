// `zipline --play-sound NAME`: plays one synthesised clip on the sound device and exits when it
// has finished, so a clip can be heard without starting the game.

#include <SDL.h>

#include <cstdio>

#include "app/AppCommand.h"
#include "engine/audio/AudioChannel.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/ClipLibrary.h"

namespace zr {
namespace {

int PlaySound(const Options& opt) {
    std::string name = opt.get("--play-sound", "");
    AudioClipPtr clip = name.empty() ? nullptr : ClipLibrary::Find(name);
    if (!clip) {
        std::fprintf(stderr, "usage: zipline --play-sound NAME, NAME one of:");
        for (const auto& n : ClipLibrary::Names()) std::fprintf(stderr, " %s", n.c_str());
        std::fprintf(stderr, "\n");
        return 2;
    }
    if (!AudioMixer::OpenDevice()) return 1;
    AudioChannel channel;
    channel.setClip(clip);
    channel.Play();
    std::printf("playing %s (%.2f s)\n", name.c_str(), clip->length());
    while (channel.isPlaying()) SDL_Delay(20);
    // Let the device drain its last buffer before it closes.
    SDL_Delay(100);
    AudioMixer::CloseDevice();
    return 0;
}

const bool registered [[maybe_unused]] = AppCommands::Add(
    {"--play-sound", "NAME: play one synthesised clip on the sound device", PlaySound, true});

}  // namespace
}  // namespace zr
