// Registered types the JSON tests write and read: an enumeration and a record with fields of
// every kind the reader tells apart, plus a private and a static field.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Vector2.h"
#include "runtime/DateTime.h"
#include "runtime/Guid.h"
#include "runtime/TypeRegistry.h"

namespace JsonFixtures {

enum class Mood { Calm = 0, Angry = 1, Sleepy = 2 };

struct Record {
    RUNTIME_REFLECTABLE(Record);
public:
    std::string name;
    std::optional<std::string> note;                 // null unless set: left out when written
    int count = 0;
    float ratio = 0.0f;
    int64_t big = 0;
    Mood mood = Mood::Calm;
    std::vector<int> levels;
    runtime::Array<std::string> tags;
    runtime::OrderedDictionary<int, std::string> labels;
    runtime::DateTime when;
    runtime::Guid id;
    engine::Vector2 at;
    std::shared_ptr<Record> child;
    runtime::Value anything;
    static inline int shared = 0;

    int Secret() const { return secret; }

private:
    int secret = 7;                                  // never written or read
};

}  // namespace JsonFixtures
