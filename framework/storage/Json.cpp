// framework/storage/Json.cpp - the JSON entry points and the two converter tables
#include "framework/storage/Json.h"

#include "engine/math/AnimationCurve.h"
#include "engine/math/Keyframe.h"
#include "framework/storage/JSONAnimationCurveConverter.h"
#include "framework/storage/JSONDateTimeConverter.h"
#include "framework/storage/JSONKeyFrameConverter.h"
#include "framework/storage/JSONParser.h"
#include "framework/storage/JSONSerializer.h"

namespace MiniJSON {

// ---- Entry points ------------------------------------------------------------------------------

// The writer's text.
std::string Json::Serialize(const runtime::Value& obj) { return JSONSerializer::Serialize(obj); }

// The reader's value; no text gives null.
runtime::Value Json::Deserialize(std::optional<std::string_view> json, const runtime::TypeInfo* type) {
    if (!json) return runtime::Value();
    return JSONParser::Parse(*json, type);
}

// ---- Converter tables --------------------------------------------------------------------------

// Date-times, animation curves and keyframes by their exact type.
const Json::ConverterTable& Json::JsonConverters() {
    static const ConverterTable table = {
        {runtime::TypeOf<runtime::DateTime>(), std::make_shared<JSONDateTimeConverter>()},
        {runtime::TypeOf<engine::AnimationCurve>(), std::make_shared<JSONAnimationCurveConverter>()},
        {runtime::TypeOf<engine::Keyframe>(), std::make_shared<JSONKeyFrameConverter>()},
    };
    return table;
}

// The same three converters (new instances) by their "__type" tag.
const Json::ConverterTagTable& Json::JsonConvertersString() {
    static const ConverterTagTable table = {
        {JSONDateTimeConverter::TYPE_NAME, std::make_shared<JSONDateTimeConverter>()},
        {JSONAnimationCurveConverter::TYPE_NAME, std::make_shared<JSONAnimationCurveConverter>()},
        {JSONKeyFrameConverter::TYPE_NAME, std::make_shared<JSONKeyFrameConverter>()},
    };
    return table;
}

}  // namespace MiniJSON
