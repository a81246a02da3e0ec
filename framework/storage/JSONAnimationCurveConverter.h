// framework/storage/JSONAnimationCurveConverter.h - curves as {"__type":"AnimationCurve","keys":[...]}
//
// Each key goes through the keyframe converter's dictionary form.
#pragma once

#include "framework/storage/JSONCustomConverter.h"

namespace MiniJSON {

class JSONAnimationCurveConverter final : public JSONCustomConverter {
public:
    static constexpr const char* TYPE_NAME = "AnimationCurve";  // the "__type" tag

    bool IsCanBeDeserialized(std::string_view typeName) const override;
    bool IsCanBeDeserialized(const runtime::TypeInfo* type) const override;
    runtime::Value Serialize(const runtime::Value& obj) const override;    // a tagged dictionary
    // InvalidCastError when "keys" is not an array of dictionaries.
    runtime::Value Deserialize(const runtime::Value& obj) const override;
};

}  // namespace MiniJSON
