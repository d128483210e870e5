// Fuzz target for material files: the bytes are assets/materials/fuzz.json, looked up by name.

#include "engine/render/Material.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zr;
    fuzz::Quiet();
    static const std::string assets = fuzz::AssetsWith({});
    Paths::SetAssetsDir(assets);
    fuzz::WriteFile(assets + "/materials/fuzz.json", fuzz::Text(data, size));
    Materials::Clear();
    (void)Materials::Find("fuzz");
    return 0;
}
