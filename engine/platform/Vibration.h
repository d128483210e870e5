#pragma once
// The device's vibrator. Every call honours the player's "Vibration" setting (default on); the
// desktop has no vibrator, so it writes a log line instead (a platform can install its own motor).

#include <functional>

namespace zr {

class Vibration {
public:
    // Vibrates for the given time in milliseconds (clamped to 1..5000) unless the preference
    // "Vibration" is 0. Main thread.
    static void Vibrate(int milliseconds);
    // Replaces the desktop's log line with a real motor (null restores the log line).
    static void SetMotor(std::function<void(int milliseconds)> motor);
};

}  // namespace zr
