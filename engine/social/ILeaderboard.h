// engine/social/ILeaderboard.h - a leaderboard query and its latest answer
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/social/IScore.h"
#include "engine/social/Range.h"
#include "engine/social/TimeScope.h"
#include "runtime/Delegate.h"

namespace engine::social {

class ILeaderboard {
public:
    using Scores = std::vector<std::shared_ptr<IScore>>;

    virtual ~ILeaderboard() = default;

    virtual void SetUserFilter(const std::vector<std::string>& userIDs) = 0;   // only these players
    virtual void LoadScores(const runtime::Action<bool>& callback) = 0;        // runs the query
    virtual bool loading() const = 0;                                           // a query runs
    virtual std::string id() const = 0;                                         // the board's id
    virtual void SetId(const std::string& value) = 0;
    virtual UserScope userScope() const = 0;                                    // whose scores
    virtual void SetUserScope(UserScope value) = 0;
    virtual Range range() const = 0;                                            // which ranks
    virtual void SetRange(Range value) = 0;
    virtual TimeScope timeScope() const = 0;                                    // which window
    virtual void SetTimeScope(TimeScope value) = 0;
    virtual std::shared_ptr<IScore> localUserScore() const = 0;                 // own score, once loaded
    virtual unsigned maxRange() const = 0;                                      // rows asked for
    virtual Scores scores() const = 0;                                          // the latest answer
    virtual std::string title() const = 0;                                      // name shown
};

}  // namespace engine::social
