// Small registered types shared by the type registry tests (registered in TypeRegistryFixtures.cpp).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/Array.h"
#include "runtime/OrderedDictionary.h"
#include "runtime/Reflectable.h"
#include "runtime/Value.h"

namespace Fixtures {

enum class Mood { Calm = 0, Happy = 1, Angry = 5 };
enum class Size : uint8_t { Small = 1, Large = 2 };

struct Point {
    float x = 0;
    float y = 0;
};

// A first base that puts the Animal part of a Dog at a non-zero offset.
struct Tagged {
    int tag = 11;
};

class Animal {
    RUNTIME_REFLECTABLE(Animal);

public:
    virtual ~Animal() = default;
    std::string name;
    int legs = 4;
    float Weight() const { return weight; }

private:
    float weight = 1.5f;
};

class Dog : public Tagged, public Animal {
    RUNTIME_REFLECTABLE(Dog);

public:
    int barks = 0;
    Mood mood = Mood::Calm;
    std::vector<int> tricks;
    runtime::Array<std::string> tags;
    runtime::OrderedDictionary<std::string, int> scores;
    Point home;
    std::shared_ptr<Dog> buddy;
    std::optional<std::string> nickname;
    runtime::Value anything;
    static int created;

    int Bark(int times) { return barks += times; }
    int Barks() const { return barks; }
    void SetBarks(int value) { barks = value; }
    int Secret() const { return secret; }
    static std::string Describe(const std::string& prefix, int64_t count) {
        return prefix + ":" + std::to_string(count);
    }

private:
    int secret = 7;
    int cache = 0;
};

// No default constructor: the registry cannot create one.
class Handle {
public:
    explicit Handle(int id) : id(id) {}
    int id;
};

// Constants and a static list source, the way settings and inspector tools look them up.
class Choices {
public:
    static constexpr const char* FIRST = "alpha";
    static constexpr int SECOND = 2;
    static constexpr float THIRD = 0.5f;
    static runtime::Array<runtime::Value> Options() {
        return runtime::Array<runtime::Value>{runtime::Value("one"), runtime::Value(), runtime::Value(3)};
    }
};

class MoreChoices : public Choices {};

struct Outer {
    struct Inner {
        int depth = 1;
    };
};

}  // namespace Fixtures
