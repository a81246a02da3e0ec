// framework/device/ZuSwipeHandlerManager.h - the system's swipe-back history, absent here
//
// Update does nothing and PopHistory returns the empty string on this platform. Static only.
#pragma once

#include <string>

class ZuSwipeHandlerManager {
public:
    static void Update() {}                                  // nothing to poll
    static std::string PopHistory() { return std::string(); }  // no history
};
