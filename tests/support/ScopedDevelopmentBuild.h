// tests/support/ScopedDevelopmentBuild.h - the development-build flag set for one scope
#pragma once

#include "engine/platform/Log.h"

namespace testsupport {

// Turns the development-build flag on or off for one scope and puts the old value back.
class ScopedDevelopmentBuild {
public:
    explicit ScopedDevelopmentBuild(bool enabled) : previous(engine::Log::IsDevelopmentBuild()) {
        engine::Log::SetDevelopmentBuild(enabled);
    }
    ~ScopedDevelopmentBuild() { engine::Log::SetDevelopmentBuild(previous); }
    ScopedDevelopmentBuild(const ScopedDevelopmentBuild&) = delete;
    ScopedDevelopmentBuild& operator=(const ScopedDevelopmentBuild&) = delete;

private:
    bool previous;  // the flag before this scope
};

}  // namespace testsupport
