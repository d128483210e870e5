// Fuzz target for the art manifest: the bytes are assets/art/sprites.json, applied to a sprite
// when it is first looked up.

#include "engine/render/Sprite.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zr;
    fuzz::Quiet();
    static const std::string assets = fuzz::AssetsWith({});
    Paths::SetAssetsDir(assets);
    fuzz::WriteFile(assets + "/art/sprites.json", fuzz::Text(data, size));
    Sprites::Clear();
    (void)Sprites::Find("_white");
    return 0;
}
