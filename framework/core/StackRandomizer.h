// framework/core/StackRandomizer.h - random picks from a range without repeating recent ones
//
// Each pick is drawn uniformly (runtime::Random) from the values not among the last stackSize
// picks, so with 5 values and stackSize 2 no value repeats within three consecutive picks.
// stackSize is at most count - 1, so there is always a candidate. A randomizer over no values
// refuses to pick (runtime::InvalidOperationError).
#pragma once

#include <vector>

class StackRandomizer {
public:
    StackRandomizer(int count, int stackSize);                  // values 0 .. count - 1
    StackRandomizer(int startValue, int count, int stackSize);  // values startValue .. startValue + count - 1

    int stackSize = 0;   // how many recent picks are excluded

    // A value that is not among the recent picks; it becomes the newest recent pick.
    int GetRandomIndex();

    const std::vector<int>& Values() const { return objects; }       // the values picked from
    const std::vector<int>& RecentPicks() const { return stack; }    // oldest first

private:
    std::vector<int> objects;     // the values picked from
    std::vector<int> stack;       // recent picks, oldest first
    std::vector<int> copyArray;   // scratch list of candidates
};
