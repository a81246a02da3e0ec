// framework/util/TimeSpanExtension.cpp - the fixed time-span formats
#include "framework/util/TimeSpanExtension.h"

#include "runtime/Format.h"

using runtime::TimeSpan;

// hh:mm:ss of a positive span, days dropped.
std::string TimeSpanExtension::ToHHMMSS(const TimeSpan& timeSpan) {
    if (!(timeSpan.TotalSeconds() > 0)) return "00:00:00";
    return runtime::Format("{0:D2}:{1:D2}:{2:D2}", timeSpan.Hours(), timeSpan.Minutes(), timeSpan.Seconds());
}

// hh:mm of a positive span.
std::string TimeSpanExtension::ToHHMM(const TimeSpan& timeSpan) {
    if (!(timeSpan.TotalSeconds() > 0)) return "00:00";
    return runtime::Format("{0:D2}:{1:D2}", timeSpan.Hours(), timeSpan.Minutes());
}

// mm:ss of a positive span, hours dropped.
std::string TimeSpanExtension::ToMMSS(const TimeSpan& timeSpan) {
    if (!(timeSpan.TotalSeconds() > 0)) return "00:00";
    return runtime::Format("{0:D2}:{1:D2}", timeSpan.Minutes(), timeSpan.Seconds());
}

// Minutes of the hours and minutes, then seconds.
std::string TimeSpanExtension::ToTimerString(const TimeSpan& timeSpan) {
    return runtime::Format("{0:D2}:{1:D2}", timeSpan.Hours() * 60 + timeSpan.Minutes(), timeSpan.Seconds());
}

// Hours of the days and hours, then mm:ss.
std::string TimeSpanExtension::ToShortTimeString(const TimeSpan& timeSpan) {
    return runtime::Format("{0}:{1:D2}:{2:D2}", timeSpan.Days() * 24 + timeSpan.Hours(), timeSpan.Minutes(),
                           timeSpan.Seconds());
}
