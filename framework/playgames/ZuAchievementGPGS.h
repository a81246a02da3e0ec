// framework/playgames/ZuAchievementGPGS.h - an achievement of the games service, description and progress in one
//
// Made empty (every field at zero: completed true, 0 %) or from the plugin's record, whose
// percentage is 100 or 0 by state, or for an incremental one currentSteps / totalSteps.
// Reporting goes through ZuSocialGPGS::ReportProgress, which unlocks only at exactly 100 %;
// an incremental achievement cannot be reported (runtime::NotImplementedError). Plain data:
// one thread at a time.
#pragma once

#include <string>

#include "engine/social/IAchievement.h"
#include "engine/social/IAchievementDescription.h"
#include "framework/playgames/ZuNativeAchievement.h"

class ZuAchievementGPGS : public engine::social::IAchievementDescription, public engine::social::IAchievement {
public:
    ZuAchievementGPGS() = default;                                   // every field at zero
    explicit ZuAchievementGPGS(const ZuNativeAchievement& record);  // from the plugin's record

    std::string id() const override { return _id; }
    void SetId(const std::string& value) override { _id = value; }
    bool hidden() const override { return state == ZuAchievementState::Hidden; }
    std::string title() const override { return _title; }
    std::string achievedDescription() const override { return _achievedDescription; }
    std::string unachievedDescription() const override { return _achievedDescription; }  // the record has one
    int points() const override { return _points; }
    engine::Ref<engine::Texture2D> image() const override { return _image; }
    double percentCompleted() const override { return _percentCompleted; }
    void SetPercentCompleted(double value) override { _percentCompleted = value; }
    bool completed() const override { return state == ZuAchievementState::Unlocked; }
    runtime::DateTime lastReportedDate() const override { return _lastReportedDate; }
    // Reports percentCompleted for id; NotImplementedError for an incremental achievement.
    void ReportProgress(const runtime::Action<bool>& callback) override;

    bool IsIncremental() const { return type == ZuAchievementType::Incremental; }

    int currentSteps = 0;                                      // incremental progress
    int totalSteps = 0;                                        // steps needed
    ZuAchievementState state = ZuAchievementState::Unlocked;  // state
    ZuAchievementType type = ZuAchievementType::Standart;     // kind

private:
    std::string _id;                          // achievement id
    double _percentCompleted = 0.0;           // 0 to 100
    runtime::DateTime _lastReportedDate;      // last change
    std::string _title;                       // title
    std::string _achievedDescription;         // the one description
    int _points = 0;                          // points
    engine::Ref<engine::Texture2D> _image;    // never set
};
