// Fuzz target for the remote-configuration answer: the bytes are the fetched text, parsed and
// copied into the store as a finished fetch does.

#include "engine/base/JsonText.h"
#include "fuzz/FuzzSupport.h"
#include "services/RemoteConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zr;
    fuzz::Quiet();
    fuzz::MemoryPrefs();
    nlohmann::json values;
    if (JsonText::Parse(fuzz::Text(data, size), values) && values.is_object()) RemoteConfig::Apply(values);
    PlayerPrefs::DeleteAll();
    return 0;
}
