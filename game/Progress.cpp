// game/Progress.cpp - the stored level number over CustomPlayerPrefs
#include "game/Progress.h"

#include "framework/storage/CustomPlayerPrefs.h"

namespace Snowpaint::Data {

// The stored level, or 0; out of range reads as MaxLevel.
int Progress::Level() {
    return Playable(CustomPlayerPrefs::GetInt(LevelKey, 0));
}

// Advances the stored level by one. From MaxLevel on (which is also how an out-of-range store
// reads) the store keeps what it holds: the level neither wraps nor goes down.
void Progress::LevelCompleted() {
    const int level = Level();
    if (level >= MaxLevel) return;
    CustomPlayerPrefs::SetInt(LevelKey, level + 1, false);
}

// Within 0..MaxLevel a level is itself; anything else is past every drawing.
int Progress::Playable(int levelNumber) {
    return levelNumber >= 0 && levelNumber <= MaxLevel ? levelNumber : MaxLevel;
}

}  // namespace Snowpaint::Data
