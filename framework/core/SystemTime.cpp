// framework/core/SystemTime.cpp - local ticks as seconds
#include "framework/core/SystemTime.h"

#include "runtime/DateTime.h"

namespace {

// The local clock, without touching the launch time.
double Now() { return static_cast<double>(runtime::DateTime::Now().Ticks()) * 1e-7; }

}  // namespace

double SystemTime::TimeAtLaunch() {
    static const double timeAtLaunch = Now();
    return timeAtLaunch;
}

double SystemTime::time() {
    TimeAtLaunch();
    return Now();
}

double SystemTime::timeSinceLaunch() { return time() - TimeAtLaunch(); }
