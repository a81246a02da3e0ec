// framework/core/DeviceInfo.cpp - device facts from the engine's platform layer and the Java bridge
#include "framework/core/DeviceInfo.h"

#include "engine/java/JavaClass.h"
#include "engine/platform/Application.h"
#include "engine/platform/DeviceInfo.h"
#include "runtime/TypeRegistry.h"

// The engine's per-player identifier.
std::string DeviceInfo::UUID() { return engine::DeviceInfo::DeviceIdentifier(); }

// The release name from the Java side on Android; the system's description elsewhere.
std::string DeviceInfo::OperationSystemVersion() {
    if (engine::Application::Platform() == engine::RuntimePlatform::Android)
        return runtime::Unbox<std::string>(engine::JavaClass::Open("android.os.Build$VERSION").GetStatic("RELEASE"));
    return engine::DeviceInfo::OperatingSystem();
}

// This machine's processor, memory and cores.
DeviceInfo::PerformanceClass DeviceInfo::CurrentClass() {
    return ClassOf(engine::DeviceInfo::ProcessorFrequencyMhz(), engine::DeviceInfo::SystemMemoryMb(),
                   engine::DeviceInfo::ProcessorCount());
}

// TooLow when any fact is under its limit (an unknown frequency is not).
DeviceInfo::PerformanceClass DeviceInfo::ClassOf(int processorMhz, int systemMemoryMb, int processorCores) {
    const bool slowProcessor = processorMhz > 0 && processorMhz < LIMIT_PROCESSOR_MHZ;
    if (slowProcessor || systemMemoryMb < LIMIT_RAM_MB || processorCores < LIMIT_PROCESSOR_CORES)
        return PerformanceClass::TooLow;
    return PerformanceClass::High;
}
