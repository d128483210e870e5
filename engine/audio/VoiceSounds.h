#pragma once
// The recipes of the stick figures' voices (laughs, angry shouts, cries of pain and death, a
// wolf whistle, a cheering crowd), made by formant synthesis: a buzzing source at the voice's
// pitch shaped by the resonances of a vowel. Registered in the clip library under field names.

namespace zr {

class VoiceSounds {
public:
    // Adds every voice recipe to ClipLibrary (the library calls it on first use).
    static void Register();
};

}  // namespace zr
