// Fuzz target for what the cloud-save service answers: the bytes are a load's response body, read
// as the client reads it, and the record found in it described and restored into the store as
// the panel's retrieve does.

#include "fuzz/FuzzSupport.h"
#include "services/CloudMerge.h"
#include "services/CloudSaveController.h"
#include "services/CloudSavingPanel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zr;
    fuzz::Quiet();
    fuzz::MemoryPrefs();
    const CloudSaveController::GameData g = CloudSaveController::ReadAnswer(200, fuzz::Text(data, size));
    if (g.code == 1 && g.data) {
        if (std::optional<SaveData> record = CloudSavingPanel::ReadDocument(*g.data)) {
            (void)record->ToJson();
            CloudMerge::Restore(*record);
        }
    }
    PlayerPrefs::DeleteAll();
    return 0;
}
