// framework/core/SystemTime.cpp - local ticks as seconds
#include "framework/core/SystemTime.h"

#include "runtime/DateTime.h"

namespace {

// The local clock, without touching the launch time.
double Now() { return static_cast<double>(runtime::DateTime::Now().Ticks()) * 1e-7; }

}  // namespace

// Fixed at the first call (thread-safe static initialisation).
double SystemTime::TimeAtLaunch() {
    static const double timeAtLaunch = Now();
    return timeAtLaunch;
}

// Any use of the class fixes the launch time first.
double SystemTime::time() {
    TimeAtLaunch();
    return Now();
}

// Seconds since the launch time.
double SystemTime::timeSinceLaunch() { return time() - TimeAtLaunch(); }
