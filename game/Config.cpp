// game/Config.cpp - loading of the tuning asset and the star rule
//
// The registration below is the asset's schema: the settings reader fills the private fields
// by these names, and the "Range" attributes are both the editor's bounds and the check
// applied when the asset is loaded. Fields without an editor range get sanity bounds here
// (kSanityBounds), and the thresholds are checked against each other, so a value that would
// make the game unplayable is refused at start-up rather than found in play.
#include "game/Config.h"

#include <cmath>

#include "engine/platform/Log.h"
#include "engine/platform/Resources.h"
#include "runtime/Errors.h"
#include "runtime/NumberFormat.h"
#include "runtime/TypeRegistry.h"

using Snowpaint::Configuration::Config;

RUNTIME_TYPE(Snowpaint::Configuration::Config, "Snowpaint.Configuration.Config") {
    type.Field("crosshairVerticalOffset", &Config::crosshairVerticalOffset).Private().Attribute("SerializeField");
    type.Field("startPeingDelay", &Config::startPeingDelay).Private().Attribute("SerializeField");
    type.Field("minProgressToPassLevel", &Config::minProgressToPassLevel)
        .Private().Attribute("SerializeField").Attribute("Range", 0.0f, 0.999f);
    type.Field("progressToAutoCompleteLevel", &Config::progressToAutoCompleteLevel)
        .Private().Attribute("SerializeField").Attribute("Range", 0.0f, 0.999f);
    type.Field("drawBrushSize", &Config::drawBrushSize)
        .Private().Attribute("SerializeField").Attribute("Range", 0.001f, 0.3f);
    type.Field("progressBrushSize", &Config::progressBrushSize)
        .Private().Attribute("SerializeField").Attribute("Range", 0.001f, 0.6f);
    type.Field("progressForStar", &Config::progressForStar).Private().Attribute("SerializeField");
    type.Constant("AssetName", std::string(Config::AssetName));
    type.Method("Init", &Config::Init);
    type.Property("CrosshairVerticalOffset", &Config::CrosshairVerticalOffset);
    type.Property("StartPeingDelay", &Config::StartPeingDelay);
    type.Property("MinProgressToPassLevel", &Config::MinProgressToPassLevel);
    type.Property("ProgressToAutoCompleteLevel", &Config::ProgressToAutoCompleteLevel);
    type.Property("DrawBrushSize", &Config::DrawBrushSize);
    type.Property("ProgressBrushSize", &Config::ProgressBrushSize);
    type.Method("GetCollectedStars", &Config::GetCollectedStars);
}

namespace Snowpaint::Configuration {

namespace {

// Bounds of the fields the editor leaves open; outside them play breaks, so they are refused.
struct SanityBound {
    const char* field;  // the private field's name
    float low;          // smallest value allowed
    float high;         // largest value allowed
};

// The aim point stays within a field's width (10 world units) of the finger; the charge
// is a matter of seconds.
constexpr SanityBound kSanityBounds[] = {
    {"crosshairVerticalOffset", -10.0f, 10.0f},
    {"startPeingDelay", 0.0f, 10.0f},
};

// The same wording for every refused value; logged, then raised as FormatError.
[[noreturn]] void Refuse(const std::string& source, const std::string& what) {
    const std::string message = "Settings asset \"" + std::string(Config::AssetName) + "\" (" + source + "): " + what;
    engine::Log::Error(message);
    throw runtime::FormatError(message);
}

// "<field> is <value>, outside its range <low> to <high>."
std::string OutsideRange(const std::string& field, float value, float low, float high) {
    return field + " is " + runtime::ToString(value, "R") + ", outside its range " + runtime::ToString(low, "R") +
           " to " + runtime::ToString(high, "R") + ".";
}

}  // namespace

std::shared_ptr<const Config> Config::instance;

// ---- Loading -------------------------------------------------------------------------------------

// Loads, checks and publishes the asset; leaves Instance() as it was on any error.
void Config::Init() {
    const std::string expected = (engine::Resources::Folder() / (std::string(AssetName) + ".json")).string();
    std::shared_ptr<Config> loaded = engine::Resources::LoadSettings<Config>(AssetName);
    if (!loaded) {
        const std::string message = "Required settings asset \"" + std::string(AssetName) + "\" is missing (expected " +
                                    expected + "); the game cannot start without its tuning values.";
        engine::Log::Error(message);
        throw runtime::IOError(message);
    }
    loaded->CheckRanges(expected);
    instance = std::move(loaded);
}

// The loaded asset, or null.
const Config* Config::Instance() {
    return instance.get();
}

// Compares each ranged (float) field with its bounds, then the open fields with their sanity
// bounds, then the thresholds with each other; NaN is outside every range.
void Config::CheckRanges(const std::string& source) const {
    const runtime::TypeInfo* type = runtime::TypeOf<Config>();
    // The registry's getters take a plain object pointer; reading does not change it.
    auto valueOf = [this](const runtime::FieldInfo& field) {
        return static_cast<float>(field.GetValueAt(const_cast<Config*>(this)).ToDouble());
    };
    for (const runtime::FieldInfo* field : type->Fields()) {
        const runtime::AttributeInfo* range = field->FindAttribute("Range");
        if (range == nullptr || range->Arguments().size() != 2) continue;
        const float value = valueOf(*field);
        const float low = static_cast<float>(range->Arguments()[0].ToDouble());
        const float high = static_cast<float>(range->Arguments()[1].ToDouble());
        if (!(value >= low && value <= high)) Refuse(source, OutsideRange(field->Name(), value, low, high));
    }
    for (const SanityBound& bound : kSanityBounds) {
        const runtime::FieldInfo* field = type->FindField(bound.field, runtime::Members::All);
        const float value = field != nullptr ? valueOf(*field) : NAN;
        if (!(value >= bound.low && value <= bound.high))
            Refuse(source, OutsideRange(bound.field, value, bound.low, bound.high));
    }
    CheckThresholds(source);
}

// The level must be passable before it completes by itself, and the stars must read as a
// scale of coverage: each within 0..1, in ascending order.
void Config::CheckThresholds(const std::string& source) const {
    if (progressToAutoCompleteLevel < minProgressToPassLevel)
        Refuse(source, "progressToAutoCompleteLevel is " + runtime::ToString(progressToAutoCompleteLevel, "R") +
                           ", below minProgressToPassLevel " + runtime::ToString(minProgressToPassLevel, "R") +
                           ": the level would complete before it could be passed.");
    for (std::size_t i = 0; i < progressForStar.size(); ++i) {
        const float threshold = progressForStar[i];
        const std::string name = "progressForStar[" + std::to_string(i) + "]";
        if (!(threshold >= 0.0f && threshold <= 1.0f)) Refuse(source, OutsideRange(name, threshold, 0.0f, 1.0f));
        if (i > 0 && threshold < progressForStar[i - 1])
            Refuse(source, name + " is " + runtime::ToString(threshold, "R") + ", below the star before it (" +
                               runtime::ToString(progressForStar[i - 1], "R") +
                               "): progressForStar must be in ascending order.");
    }
}

// ---- Stars ---------------------------------------------------------------------------------------

// Counts thresholds strictly below progress; their order does not matter.
int Config::GetCollectedStars(float progress) const {
    int stars = 0;
    for (float threshold : progressForStar)
        if (threshold < progress) ++stars;
    return stars;
}

}  // namespace Snowpaint::Configuration
