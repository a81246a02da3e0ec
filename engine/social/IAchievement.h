// engine/social/IAchievement.h - the local player's progress on one achievement
#pragma once

#include <string>

#include "runtime/DateTime.h"
#include "runtime/Delegate.h"

namespace engine::social {

class IAchievement {
public:
    virtual ~IAchievement() = default;

    virtual void ReportProgress(const runtime::Action<bool>& callback) = 0;   // sends percentCompleted
    virtual std::string id() const = 0;                                        // the platform's id
    virtual void SetId(const std::string& value) = 0;
    virtual double percentCompleted() const = 0;                               // 0 to 100
    virtual void SetPercentCompleted(double value) = 0;
    virtual bool completed() const = 0;                                        // unlocked
    virtual bool hidden() const = 0;                                           // not shown until unlocked
    virtual runtime::DateTime lastReportedDate() const = 0;                    // last change
};

}  // namespace engine::social
