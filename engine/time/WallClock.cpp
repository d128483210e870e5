/*
 * Turns a moment, held as UTC milliseconds plus an offset in minutes, into calendar fields and
 * text, and back. Reading adds the offset, floors to whole seconds and days, then converts the day
 * number to a date; building runs the other way and subtracts the offset. One shared clock state
 * decides whether Now answers from the system or from a pinned moment, which Advance moves and
 * UseSystem lets go.
 */
#include "engine/time/WallClock.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace zr {
namespace {

// Days since 1970-01-01 for a proleptic Gregorian date, and back (Hinnant's algorithms).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, so January and February belong to the year before and a leap
    // day falls last. 1970-01-01 becomes year 1969, era 4, yoe 369, doy 306 and doe 135080; 4 *
    // 146097 + 135080 - 719468 gives 0.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void CivilFromDays(int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // The corrections take out leap days already passed, so the division by 365 cannot reach the
    // next year early: doe 135080 gives 134991 / 365 = 369.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t yy = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yy + (m <= 2));
}

// Rounds down where plain division rounds toward zero. One second before 1970, -1 / 86400 would be
// day 0; day -1 leaves LocalFields a remainder of 86399, which reads as 23:59:59.
int64_t FloorDiv(int64_t a, int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

struct Fields {
    int y, mo, d, h, mi, s;
};

Fields LocalFields(const DateTime& t) {
    int64_t localSec = FloorDiv(t.unixMillis, 1000) + static_cast<int64_t>(t.utcOffsetMinutes) * 60;
    int64_t days = FloorDiv(localSec, 86400);
    int64_t rem = localSec - days * 86400;
    Fields f{};
    CivilFromDays(days, f.y, f.mo, f.d);
    f.h = static_cast<int>(rem / 3600);
    f.mi = static_cast<int>((rem / 60) % 60);
    f.s = static_cast<int>(rem % 60);
    return f;
}

struct ClockState {
    bool pinned = false;
    DateTime pinnedAt;
};
ClockState& State() {
    static ClockState s;
    return s;
}

}  // namespace

int DateTime::year() const {
    return LocalFields(*this).y;
}
int DateTime::month() const {
    return LocalFields(*this).mo;
}
int DateTime::day() const {
    return LocalFields(*this).d;
}
int DateTime::hour() const {
    return LocalFields(*this).h;
}
int DateTime::minute() const {
    return LocalFields(*this).mi;
}
int DateTime::second() const {
    return LocalFields(*this).s;
}
// Adding 7 keeps the sum positive for days before 1970: day -1 gives (-1 + 7 + 4) % 7 = 3, a
// Wednesday.
int DateTime::dayOfWeek() const {
    int64_t localSec = FloorDiv(unixMillis, 1000) + static_cast<int64_t>(utcOffsetMinutes) * 60;
    int64_t days = FloorDiv(localSec, 86400);
    // 1970-01-01 was a Thursday.
    return static_cast<int>(((days % 7) + 7 + 4) % 7);
}

std::string DateTime::ToString() const {
    Fields f = LocalFields(*this);
    int off = utcOffsetMinutes;
    // The sign is read before abs and printed on its own, so an offset of -30 keeps its minus as
    // -00:30.
    char sign = off < 0 ? '-' : '+';
    off = std::abs(off);
    char buf[48];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d%c%02d:%02d", f.y, f.mo, f.d, f.h, f.mi, f.s,
                  sign, off / 60, off % 60);
    return buf;
}

DateTime DateTime::FromLocal(int year, int month, int day, int hour, int minute, int second,
                             int offsetMinutes) {
    int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    int64_t localSec = days * 86400 + hour * 3600 + minute * 60 + second;
    DateTime t;
    t.utcOffsetMinutes = offsetMinutes;
    t.unixMillis = (localSec - static_cast<int64_t>(offsetMinutes) * 60) * 1000;
    return t;
}

std::optional<DateTime> DateTime::Parse(const std::string& text, std::optional<int> defaultOffsetMinutes) {
    int y, mo, d, h, mi, s, n = 0;
    // %n stores how many characters were read and is not counted as a conversion, so a full match
    // returns 6.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &y, &mo, &d, &h, &mi, &s, &n) != 6) {
        // Also accept a space between date and time.
        if (std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%n", &y, &mo, &d, &h, &mi, &s, &n) != 6)
            return std::nullopt;
    }
    // Second 60 admits a leap second; FromLocal carries it over, so 23:59:60 becomes midnight of
    // the next day.
    if (mo < 1 || mo > 12 || d < 1 || d > 31 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 60)
        return std::nullopt;
    std::string rest = text.substr(static_cast<size_t>(n));
    // Fractional seconds are dropped: moments are kept to the second.
    if (!rest.empty() && rest[0] == '.') {
        size_t i = 1;
        while (i < rest.size() && rest[i] >= '0' && rest[i] <= '9') ++i;
        rest = rest.substr(i);
    }
    int offset;
    if (rest.empty()) {
        if (defaultOffsetMinutes) {
            offset = *defaultOffsetMinutes;
        } else {
            // Local time without an offset: the system's offset at that local time.
            DateTime guess = FromLocal(y, mo, d, h, mi, s, 0);
            offset = WallClock::SystemOffsetMinutes(guess.unixMillis / 1000);
        }
    } else if (rest == "Z" || rest == "z") {
        offset = 0;
    } else {
        int oh, om;
        char sign;
        int m2 = 0;
        // m2 must reach the end of rest, so text after the offset makes the parse fail.
        if (std::sscanf(rest.c_str(), "%c%2d:%2d%n", &sign, &oh, &om, &m2) != 3 ||
            (sign != '+' && sign != '-') || static_cast<size_t>(m2) != rest.size() || oh > 14 || om > 59)
            return std::nullopt;
        offset = (oh * 60 + om) * (sign == '-' ? -1 : 1);
    }
    return FromLocal(y, mo, d, h, mi, s, offset);
}

DateTime DateTime::AddSeconds(double seconds) const {
    DateTime t = *this;
    // Rounds to the nearest millisecond and keeps the offset, even if the move crosses a
    // daylight-saving change.
    t.unixMillis += static_cast<int64_t>(std::llround(seconds * 1000.0));
    return t;
}

int WallClock::SystemOffsetMinutes(int64_t unixSeconds) {
    std::time_t tt = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    localtime_r(&tt, &local);
    return static_cast<int>(local.tm_gmtoff / 60);
}

DateTime WallClock::Now() {
    auto& st = State();
    if (st.pinned) return st.pinnedAt;
    auto now = std::chrono::system_clock::now();
    int64_t ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    DateTime t;
    t.unixMillis = ms;
    t.utcOffsetMinutes = SystemOffsetMinutes(ms / 1000);
    return t;
}

void WallClock::Set(const DateTime& moment) {
    State().pinned = true;
    State().pinnedAt = moment;
}

void WallClock::Advance(double seconds) {
    auto& st = State();
    if (!st.pinned) {
        // Now must be read before pinned is set; afterwards it would return the old pinnedAt
        // instead of the system time.
        st.pinnedAt = Now();
        st.pinned = true;
    }
    st.pinnedAt = st.pinnedAt.AddSeconds(seconds);
}

void WallClock::UseSystem() {
    State().pinned = false;
}
bool WallClock::IsPinned() {
    return State().pinned;
}

}  // namespace zr
