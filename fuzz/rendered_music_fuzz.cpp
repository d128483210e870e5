// Fuzz target for a rendered music file (an Ogg Vorbis piece in the music folder).

#include "engine/audio/RenderedMusic.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zr;
    fuzz::Quiet();
    RenderedMusic::SetDir(fuzz::Scratch());
    fuzz::WriteFile(fuzz::Scratch() + "/piece.ogg", fuzz::Text(data, size));
    (void)RenderedMusic::Load("piece");
    return 0;
}
