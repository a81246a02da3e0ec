// game/Progress.h - the stored level number
//
// The player's level lives in the preferences store under "Level" (through CustomPlayerPrefs),
// zero-based, 0 when nothing is stored. It only grows: LevelCompleted stores Level + 1 without
// forcing a save; the store writes it soon after on its own. A stored number outside
// 0..MaxLevel (a negative one, or one too large to count on from) is not a level any player
// reached: Level() reads it as MaxLevel, which lies past every drawing, so the game plays a
// drawing chosen at random, as for any level past the last drawing. The stored number is then
// left as it is, never lowered and never overflowed. Main thread only.
#pragma once

namespace Snowpaint::Data {

class Progress {
public:
    static constexpr int MaxLevel = 999999;  // the largest level number counted ("LEVEL 1000000")

    static int Level();              // the stored level (0 when none), MaxLevel when out of range
    static void LevelCompleted();    // stores Level() + 1; nothing changes from MaxLevel on
    // A level number as the game plays it: itself within 0..MaxLevel, otherwise MaxLevel.
    static int Playable(int levelNumber);

private:
    static constexpr const char* LevelKey = "Level";
};

}  // namespace Snowpaint::Data
