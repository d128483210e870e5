/*
 * Sends a vibration length to the installed motor, or to the log when none is set, once the
 * player's setting allows it.
 */
#include "engine/platform/Vibration.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/platform/PlayerPrefs.h"

namespace zr {
namespace {
std::function<void(int)> gMotor;
}  // namespace

void Vibration::Vibrate(int milliseconds) {
    if (PlayerPrefs::GetInt("Vibration", 1) == 0) return;
    // Zero or less becomes 1 ms, and 9000 becomes 5000.
    int ms = std::clamp(milliseconds, 1, 5000);
    if (ms != milliseconds) Log::Warning("DEVICE: vibration of ", milliseconds, " ms clamped to ", ms, " ms");
    if (gMotor)
        gMotor(ms);
    else
        Log::Info("DEVICE: vibrate ", ms, " ms");
}

void Vibration::SetMotor(std::function<void(int)> motor) {
    gMotor = std::move(motor);
}

}  // namespace zr
