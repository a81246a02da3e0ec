// game/Config.h - the game's tuning values, one settings asset named "Config"
//
// The asset is a data file under the resources folder (Resources/Config.json, read through
// engine::Resources) whose fields are the private fields below, set by a designer and read
// through properties of the same name. Config::Init() loads it once at start-up, before the
// first scene; every reader then goes through Config::Instance(). The asset is required: when
// it is missing, damaged or holds a value outside a field's range (the editor's, or a sanity
// bound for the fields the editor leaves open), an auto-complete threshold below the pass
// threshold, or star thresholds outside 0..1 or out of ascending order, Init raises an error
// naming the file and the field, and the game refuses to start. Config also owns the star rule.
// Main thread only.
#pragma once

#include <memory>
#include <string>

#include "runtime/Array.h"
#include "runtime/Reflectable.h"

namespace Snowpaint::Configuration {

class Config {
public:
    static constexpr const char* AssetName = "Config";       // the settings asset's name

    // ---- Loading -------------------------------------------------------------------------------
    // Loads the asset "Config" into Instance(). IOError when the asset is missing, FormatError
    // when it is damaged or a value lies outside its field's range; Instance() is then unchanged.
    static void Init();
    static const Config* Instance();                          // the loaded asset; null before Init

    // ---- Tuning values -------------------------------------------------------------------------
    float CrosshairVerticalOffset() const { return crosshairVerticalOffset; }      // world units
    float StartPeingDelay() const { return startPeingDelay; }                      // seconds of charge
    float MinProgressToPassLevel() const { return minProgressToPassLevel; }        // 0..0.999
    float ProgressToAutoCompleteLevel() const { return progressToAutoCompleteLevel; }  // 0..0.999
    float DrawBrushSize() const { return drawBrushSize; }                          // 0.001..0.3
    float ProgressBrushSize() const { return progressBrushSize; }                  // 0.001..0.6

    const runtime::Array<float>& ProgressForStar() const { return progressForStar; }  // star thresholds
    // The number of star thresholds strictly below progress (0 .. number of thresholds).
    int GetCollectedStars(float progress) const;

private:
    RUNTIME_REFLECTABLE(Config);

    // Checks every field against its editor range or sanity bound; FormatError naming the field.
    void CheckRanges(const std::string& source) const;
    // Auto-complete at or above pass; stars within 0..1 and ascending; FormatError naming the field.
    void CheckThresholds(const std::string& source) const;

    float crosshairVerticalOffset = 0.0f;       // aim point's distance from the touch point
    float startPeingDelay = 0.0f;               // length of the hold-to-start charge
    float minProgressToPassLevel = 0.6f;        // coverage above which "done" may be pressed
    float progressToAutoCompleteLevel = 0.99f;  // coverage above which the level completes
    float drawBrushSize = 0.0f;                 // visible melting brush ("_BrushSize")
    float progressBrushSize = 0.0f;             // coverage measuring brush ("_BrushSize")
    runtime::Array<float> progressForStar;      // one coverage threshold per star

    static std::shared_ptr<const Config> instance;
};

}  // namespace Snowpaint::Configuration
