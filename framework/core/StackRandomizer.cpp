// framework/core/StackRandomizer.cpp - candidates outside the recent picks, one drawn at random
#include "framework/core/StackRandomizer.h"

#include <algorithm>

#include "runtime/Errors.h"
#include "runtime/Random.h"

// Values 0 .. count - 1.
StackRandomizer::StackRandomizer(int count, int stackSize) : StackRandomizer(0, count, stackSize) {}

// Values startValue .. startValue + count - 1; the stack excludes at most count - 1 of them.
StackRandomizer::StackRandomizer(int startValue, int count, int stackSize)
    : stackSize(stackSize < count ? stackSize : count - 1) {
    for (int i = 0; i < count; ++i) objects.push_back(startValue + i);
}

// Draws among the values outside the recent picks and remembers the draw.
int StackRandomizer::GetRandomIndex() {
    copyArray.clear();
    for (int value : objects)
        if (std::find(stack.begin(), stack.end(), value) == stack.end()) copyArray.push_back(value);
    if (copyArray.empty())
        throw runtime::InvalidOperationError("StackRandomizer: there are no values to pick from.");
    const int pick = copyArray[static_cast<size_t>(runtime::Random::Range(0, static_cast<int>(copyArray.size())))];
    stack.push_back(pick);
    if (static_cast<int>(stack.size()) > stackSize) stack.erase(stack.begin());
    return pick;
}
