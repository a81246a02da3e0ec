// framework/util/TimeSpanExtension.h - clock, timer and short-time texts of a time span
//
// The parts are the span's components (days, hours 0..23, minutes and seconds 0..59, all
// negative for a negative span). "D2" writes at least two digits with the current culture's
// negative sign in front of negative parts. The clock forms read "00:00..." for spans that are
// not positive; the timer and short-time forms have no such test. Pure; any thread.
#pragma once

#include <string>

#include "runtime/TimeSpan.h"

class TimeSpanExtension final {
public:
    static std::string ToHHMMSS(const runtime::TimeSpan& timeSpan);          // hours:minutes:seconds, days dropped
    static std::string ToHHMM(const runtime::TimeSpan& timeSpan);            // hours:minutes
    static std::string ToMMSS(const runtime::TimeSpan& timeSpan);            // minutes:seconds, hours dropped
    static std::string ToTimerString(const runtime::TimeSpan& timeSpan);     // (hours*60 + minutes):seconds
    static std::string ToShortTimeString(const runtime::TimeSpan& timeSpan); // (days*24 + hours):mm:ss

private:
    TimeSpanExtension() = delete;
};
