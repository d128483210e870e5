#pragma once
// The device's local date and time. Tests and scripts can pin it and move it forward; the
// game reads it for moments (premium unlocks, reminders) and stores them as text.

#include <cstdint>
#include <optional>
#include <string>

namespace zr {

// A moment with the local UTC offset that was in force when it was read.
struct DateTime {
    int64_t unixMillis = 0;    // milliseconds since 1970-01-01T00:00:00Z
    int utcOffsetMinutes = 0;  // local time = UTC + offset

    // Local calendar fields.
    int year() const;
    int month() const;  // 1..12
    int day() const;    // 1..31
    int hour() const;
    int minute() const;
    int second() const;
    int dayOfWeek() const;  // 0 = Sunday

    // "YYYY-MM-DDTHH:MM:SS+HH:MM", local time with its offset; parses back to the same second.
    std::string ToString() const;
    // Accepts the form above, "Z" for UTC, or no offset (then the given default offset).
    static std::optional<DateTime> Parse(const std::string& text,
                                         std::optional<int> defaultOffsetMinutes = {});
    // Builds a moment from local calendar fields and an offset.
    static DateTime FromLocal(int year, int month, int day, int hour, int minute, int second,
                              int offsetMinutes);

    DateTime AddSeconds(double seconds) const;
    // Seconds from other to this (positive when this is later).
    double SecondsSince(const DateTime& other) const { return (unixMillis - other.unixMillis) / 1000.0; }
    bool operator<(const DateTime& o) const { return unixMillis < o.unixMillis; }
    bool operator==(const DateTime& o) const { return unixMillis == o.unixMillis; }
};

class WallClock {
public:
    // Current local moment: the system clock, or the pinned clock when one is set.
    static DateTime Now();
    // Pins the clock at a moment; it then moves only by Advance (and, if running, with real time).
    static void Set(const DateTime& moment);
    static void Advance(double seconds);
    // Back to the system clock.
    static void UseSystem();
    static bool IsPinned();
    // The system's UTC offset in minutes at the given moment.
    static int SystemOffsetMinutes(int64_t unixSeconds);
};

}  // namespace zr
