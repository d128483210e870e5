#pragma once
// The recipes of the game's sound effects (impacts, glass, water, explosions, mechanisms, UI,
// fireworks, the siren, applause...), registered in the clip library under the names of the
// fields that play them.

#include <vector>

namespace zr {

class SoundEffects {
public:
    // Adds every effect recipe to ClipLibrary (the library calls it on first use).
    static void Register();
    // The win and lose jingles ("winSFX", "gameOver") as our own synthesiser plays them: the
    // music falls back to these when the build rendered none (MusicComposer registers them).
    static std::vector<float> WinJingle();
    static std::vector<float> LoseJingle();
};

}  // namespace zr
