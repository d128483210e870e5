// Fuzz target for animation data (animators and rigs): the bytes as one data file's text.

#include "engine/anim/AnimLibrary.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zr;
    fuzz::Quiet();
    std::vector<std::string> errors;
    AnimLibrary::AddFromText("fuzz", fuzz::Text(data, size), &errors);
    (void)AnimLibrary::Controller("fuzz");
    (void)AnimLibrary::Rig("fuzz");
    AnimLibrary::Forget("fuzz");
    return 0;
}
