// engine/social/IScore.h - one score on a leaderboard
#pragma once

#include <cstdint>
#include <string>

#include "runtime/DateTime.h"
#include "runtime/Delegate.h"

namespace engine::social {

class IScore {
public:
    virtual ~IScore() = default;

    virtual void ReportScore(const runtime::Action<bool>& callback) = 0;   // submits value
    virtual std::string leaderboardID() const = 0;                          // the board's id
    virtual void SetLeaderboardID(const std::string& value) = 0;
    virtual int64_t value() const = 0;                                      // raw score
    virtual void SetValue(int64_t value) = 0;
    virtual runtime::DateTime date() const = 0;                             // when it was set
    virtual std::string formattedValue() const = 0;                         // as the platform shows it
    virtual std::string userID() const = 0;                                 // whose score
    virtual int rank() const = 0;                                           // place on the board, from 1
};

}  // namespace engine::social
