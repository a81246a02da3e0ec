// game/Progress.h - the stored level number
//
// The player's level lives in the preferences store under "Level" (through CustomPlayerPrefs),
// zero-based, 0 when nothing is stored. It only grows: LevelCompleted stores Level + 1 without
// forcing a save; the store writes it soon after on its own. Main thread only.
#pragma once

namespace Snowpaint::Data {

class Progress {
public:
    static int Level();              // the stored level, 0 when none
    static void LevelCompleted();    // stores Level() + 1 (kept at the largest int once there)

private:
    static constexpr const char* LevelKey = "Level";
};

}  // namespace Snowpaint::Data
