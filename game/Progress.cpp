// game/Progress.cpp - the stored level number over CustomPlayerPrefs
#include "game/Progress.h"

#include <limits>

#include "framework/storage/CustomPlayerPrefs.h"

namespace Snowpaint::Data {

// The stored level, or 0.
int Progress::Level() {
    return CustomPlayerPrefs::GetInt(LevelKey, 0);
}

// Advances the stored level by one; a level at the largest int stays there rather than wrapping
// to a negative number.
void Progress::LevelCompleted() {
    const int level = Level();
    const int next = level == std::numeric_limits<int>::max() ? level : level + 1;
    CustomPlayerPrefs::SetInt(LevelKey, next, false);
}

}  // namespace Snowpaint::Data
