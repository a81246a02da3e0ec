// framework/core/DeviceInfo.h - the device's identifier, operating-system version and performance class
//
// The framework's view of the device, over the engine's platform facts (engine::DeviceInfo):
// the identifier is the per-player random UUID the engine keeps (no hardware id is read), the
// operating-system version is the Java field android.os.Build$VERSION.RELEASE on Android and
// the engine's description of the system elsewhere, and the performance class compares this
// machine's processor frequency, memory and core count with the limits below. Only TooLow and
// High are produced. A processor frequency the system does not report (0) is not held against
// the device: the class then rests on memory and cores. Any thread.
#pragma once

#include <string>

class DeviceInfo final {
public:
    static constexpr int LIMIT_PROCESSOR_MHZ = 1400;     // slower processors are TooLow
    static constexpr int LIMIT_RAM_MB = 1000;            // less memory is TooLow
    static constexpr int LIMIT_PROCESSOR_CORES = 4;      // fewer cores are TooLow

    // Two classes are produced; the values between them are reserved.
    enum class PerformanceClass {
        TooLow = 0,
        iPhone4 = 1,
        iPhone4S = 2,
        iPad3 = 3,
        iPad4 = 4,
        iPhone5 = 5,
        High = 6,
    };

    static std::string UUID();                       // the device identifier
    static std::string OperationSystemVersion();     // see the file comment
    static PerformanceClass CurrentClass();          // this machine's class
    // The class of a device with these facts (processorMhz 0: unknown).
    static PerformanceClass ClassOf(int processorMhz, int systemMemoryMb, int processorCores);

private:
    DeviceInfo() = delete;
};
