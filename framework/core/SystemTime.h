// framework/core/SystemTime.h - the wall clock in seconds
//
// time() is the device's current local date-time as seconds since 0001-01-01 00:00:00 (its tick
// count x 1e-7); timeSinceLaunch() is the time since SystemTime was first used. Any thread.
#pragma once

class SystemTime {
public:
    static double time();              // local now, in seconds since year 1
    static double timeSinceLaunch();   // seconds since the first use of SystemTime

private:
    SystemTime() = delete;
    static double TimeAtLaunch();      // time() at the first use, fixed from then on
};
