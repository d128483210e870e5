// Fuzz target for scripts: any bytes given as a script file are read, checked whole and their
// preamble applied, or refused with a message; never crash or hang.

#include "engine/script/ScriptRunner.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zr;
    fuzz::Quiet();
    fuzz::MemoryPrefs();
    static const std::string path = fuzz::Scratch() + "/script.json";
    fuzz::WriteFile(path, fuzz::Text(data, size));
    nlohmann::json script;
    std::string error;
    if (ScriptRunner::Load(path, script, error)) ScriptRunner::ApplyPreamble(script, error);
    PlayerPrefs::DeleteAll();
    return 0;
}
