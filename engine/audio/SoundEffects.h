#pragma once
// The recipes of the game's sound effects (impacts, glass, water, explosions, mechanisms, UI,
// fireworks, the siren, applause...), registered in the clip library under the names of the
// fields that play them.

namespace zr {

class SoundEffects {
public:
    // Adds every effect recipe to ClipLibrary (the library calls it on first use).
    static void Register();
};

}  // namespace zr
