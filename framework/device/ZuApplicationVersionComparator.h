// framework/device/ZuApplicationVersionComparator.h - whether this is the latest game version
//
// Asks the activity class on every read (ZuActivity::IsNeedUpdate); plugin failures reach the
// caller. A component with static members only; main thread.
#pragma once

#include "engine/core/Component.h"

class ZuApplicationVersionComparator : public engine::CopyableComponent<ZuApplicationVersionComparator> {
public:
    // True when the native side reports that no update is needed.
    static bool IsCurrentGameVersionLatest();
};
