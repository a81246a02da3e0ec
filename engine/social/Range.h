// engine/social/Range.h - a window of leaderboard ranks: the first rank and how many follow
#pragma once

namespace engine::social {

struct Range {
    int from = 1;     // the first rank, counted from 1
    int count = 10;   // how many ranks

    bool operator==(const Range& other) const = default;
};

}  // namespace engine::social
