// framework/storage/JSONKeyFrameConverter.h - one animation-curve key as a dictionary
//
// The seven entries, in this order: "inTangent", "outTangent", "inWeight", "outWeight"
// (floats), "weightedMode" (a 16-bit integer), "time", "value" (floats). No "__type" tag: a
// key is only ever read as part of a curve.
#pragma once

#include "engine/math/Keyframe.h"
#include "framework/storage/JSONCustomConverter.h"

namespace MiniJSON {

class JSONKeyFrameConverter final : public JSONCustomConverter {
public:
    static constexpr const char* TYPE_NAME = "Keyframe";       // the converter's tag

    bool IsCanBeDeserialized(std::string_view typeName) const override;
    bool IsCanBeDeserialized(const runtime::TypeInfo* type) const override;
    runtime::Value Serialize(const runtime::Value& obj) const override;    // the seven entries
    // KeyNotFoundError for a missing entry, InvalidCastError for a value that is no number.
    runtime::Value Deserialize(const runtime::Value& obj) const override;

    static runtime::Value ToDictionary(const engine::Keyframe& key);      // the seven entries
    static engine::Keyframe FromDictionary(const runtime::Value& dictionary);
};

}  // namespace MiniJSON
