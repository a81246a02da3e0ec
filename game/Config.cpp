// game/Config.cpp - loading of the tuning asset and the star rule
//
// The registration below is the asset's schema: the settings reader fills the private fields
// by these names, and the "Range" attributes are both the editor's bounds and the check
// applied when the asset is loaded.
#include "game/Config.h"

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

// Compares each ranged (float) field with its bounds; NaN is outside every range.
void Config::CheckRanges(const std::string& source) const {
    const runtime::TypeInfo* type = runtime::TypeOf<Config>();
    for (const runtime::FieldInfo* field : type->Fields()) {
        const runtime::AttributeInfo* range = field->FindAttribute("Range");
        if (range == nullptr || range->Arguments().size() != 2) continue;
        // The registry's getters take a plain object pointer; reading does not change it.
        const double value = field->GetValueAt(const_cast<Config*>(this)).ToDouble();
        const double low = range->Arguments()[0].ToDouble();
        const double high = range->Arguments()[1].ToDouble();
        if (!(value >= low && value <= high)) {
            const std::string message = "Settings asset \"" + std::string(AssetName) + "\" (" + source + "): " +
                                        field->Name() + " is " + runtime::ToString(float(value), "R") +
                                        ", outside its range " + runtime::ToString(float(low), "R") + " to " +
                                        runtime::ToString(float(high), "R") + ".";
            engine::Log::Error(message);
            throw runtime::FormatError(message);
        }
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
