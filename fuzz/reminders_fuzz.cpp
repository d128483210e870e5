// Fuzz target for the reminders file the desktop keeps in the data folder.

#include "engine/platform/LocalNotifications.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zr;
    fuzz::Quiet();
    fuzz::MemoryPrefs();
    fuzz::WriteFile(LocalNotifications::FilePath(), fuzz::Text(data, size));
    (void)LocalNotifications::Scheduled();
    (void)LocalNotifications::Channels();
    return 0;
}
