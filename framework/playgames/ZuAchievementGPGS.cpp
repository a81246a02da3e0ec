// framework/playgames/ZuAchievementGPGS.cpp - an achievement from the plugin's record, and reporting it

#include "framework/playgames/ZuAchievementGPGS.h"

#include <cstdint>

#include "framework/playgames/ZuSocialGPGS.h"
#include "runtime/Errors.h"

// Copies the record; the percentage follows the state, or the steps of an incremental one.
ZuAchievementGPGS::ZuAchievementGPGS(const ZuNativeAchievement& record)
    : currentSteps(record.currentSteps),
      totalSteps(record.totalSteps),
      state(record.state),
      type(record.type),
      _id(record.id),
      _lastReportedDate(record.LastReportedDate()),
      _title(record.name),
      _achievedDescription(record.description),
      _points(static_cast<int>(static_cast<uint32_t>(static_cast<uint64_t>(record.xpValue)))) {
    if (type != ZuAchievementType::Incremental)
        _percentCompleted = state == ZuAchievementState::Unlocked ? 100.0 : 0.0;
    else
        _percentCompleted = totalSteps <= 0 ? 0.0 : static_cast<double>(currentSteps) / totalSteps * 100.0;
}

// Only a standard achievement can be reported, as an unlock at 100 %.
void ZuAchievementGPGS::ReportProgress(const runtime::Action<bool>& callback) {
    if (IsIncremental()) throw runtime::NotImplementedError();
    ZuSocialGPGS::Instance().ReportProgress(id(), percentCompleted(), callback);
}
