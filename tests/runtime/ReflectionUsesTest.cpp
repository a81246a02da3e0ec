// The lookups that the JSON facility, serialized value cells, build-settings tools and
// inspector attributes make through the type registry, each done the way that user does it.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "TypeRegistryFixtures.h"
#include "runtime/TypeRegistry.h"

namespace Fixtures {

// A record as a games-service answer would carry it.
struct Profile {
    std::string id;
    std::optional<std::string> nickname;
    int count = 0;
    Mood mood = Mood::Calm;
    runtime::OrderedDictionary<int, std::string> labels;
    runtime::Array<int> levels;
    std::vector<Point> path;
};

}  // namespace Fixtures

RUNTIME_TYPE(Fixtures::Profile, "Fixtures.Profile") {
    using Fixtures::Profile;
    type.Field("id", &Profile::id);
    type.Field("nickname", &Profile::nickname);
    type.Field("count", &Profile::count);
    type.Field("mood", &Profile::mood);
    type.Field("labels", &Profile::labels);
    type.Field("levels", &Profile::levels);
    type.Field("path", &Profile::path);
}

namespace {

using namespace Fixtures;
using runtime::FieldInfo;
using runtime::Members;
using runtime::TypeInfo;
using runtime::TypeKind;
using runtime::TypeOf;
using runtime::Value;

// What a writer emits for an object: public instance fields in order, null ones left out.
std::vector<std::string> WrittenKeys(const Value& object) {
    std::vector<std::string> keys;
    for (const FieldInfo* field : object.Type()->FieldsInHierarchy(Members::Public | Members::Instance))
        if (!field->GetValue(object).IsNull()) keys.push_back(field->Name());
    return keys;
}

// A reader's store rule: only a non-null value of exactly the field's type (or any value
// for an object-typed field) is stored.
void StoreIfExact(const Value& object, std::string_view name, const Value& value) {
    const FieldInfo* field = object.Type()->FindFieldInHierarchy(name, Members::Default);
    if (field == nullptr || value.IsNull()) return;
    if (value.Type() == field->FieldType() || field->FieldType()->Kind() == TypeKind::Object)
        field->SetValue(object, value);
}

TEST(ReflectionUsesTest, JsonWriterWalksPublicInstanceFieldsInOrder) {
    Value profile = TypeOf<Profile>()->CreateInstance();
    EXPECT_EQ(WrittenKeys(profile),
              (std::vector<std::string>{"id", "count", "mood", "labels", "levels", "path"}));
    profile.AsInstance<Profile>().nickname = "n";
    EXPECT_EQ(WrittenKeys(profile)[1], "nickname");

    // A derived class lists its own fields, then its base's, and no private or static ones.
    Value dog = TypeOf<Dog>()->CreateInstance();
    const std::vector<std::string> keys = WrittenKeys(dog);
    EXPECT_EQ(keys.front(), "barks");
    EXPECT_EQ(std::vector<std::string>(keys.end() - 2, keys.end()), (std::vector<std::string>{"name", "legs"}));
    for (const char* hidden : {"secret", "cache", "weight", "created", "buddy", "nickname"})
        EXPECT_EQ(std::find(keys.begin(), keys.end(), hidden), keys.end()) << hidden;

    // The writer tells the kinds apart by the boxed value.
    EXPECT_EQ(TypeOf<Profile>()->FindField("mood")->GetValue(profile).Kind(), runtime::ValueKind::Enum);
    EXPECT_EQ(TypeOf<Profile>()->FindField("levels")->GetValue(profile).Kind(), runtime::ValueKind::Array);
    EXPECT_EQ(TypeOf<Profile>()->FindField("path")->GetValue(profile).Kind(), runtime::ValueKind::List);
    EXPECT_EQ(TypeOf<Profile>()->FindField("labels")->GetValue(profile).Kind(), runtime::ValueKind::Dictionary);
}

TEST(ReflectionUsesTest, JsonReaderCreatesANamedTypeAndStoresOnlyExactTypes) {
    const TypeInfo* type = runtime::TypeRegistry::Instance().Find("Fixtures.Profile");
    ASSERT_NE(type, nullptr);
    Value profile = type->CreateInstance();
    StoreIfExact(profile, "count", Value("3"));       // a string is not an int
    EXPECT_EQ(profile.AsInstance<Profile>().count, 0);
    StoreIfExact(profile, "count", Value(int64_t{3})); // nor is a long
    EXPECT_EQ(profile.AsInstance<Profile>().count, 0);
    StoreIfExact(profile, "count", Value(3));
    EXPECT_EQ(profile.AsInstance<Profile>().count, 3);
    StoreIfExact(profile, "unknown", Value(1));        // no such field: skipped

    // A string read for an enumeration field is parsed by name.
    const TypeInfo* moodType = type->FindField("mood")->FieldType();
    ASSERT_TRUE(moodType->IsEnum());
    StoreIfExact(profile, "mood", moodType->EnumValueOf(moodType->ParseEnum("Angry")));
    EXPECT_EQ(profile.AsInstance<Profile>().mood, Mood::Angry);
}

TEST(ReflectionUsesTest, JsonReaderBuildsCollectionsFromTypeArguments) {
    const TypeInfo* profile = TypeOf<Profile>();
    Value object = profile->CreateInstance();

    // Array field: the element type comes from the array type; a list is read, then copied out.
    const TypeInfo* levels = profile->FindField("levels")->FieldType();
    ASSERT_EQ(levels->Kind(), TypeKind::Array);
    const TypeInfo* element = levels->IsGenericType() ? levels->GenericArguments()[0] : levels->ElementType();
    Value read = Value::NewList(runtime::TypeRegistry::Instance().ListOf(element), {Value(1), Value(2)});
    Value array = Value::NewArray(levels, read.As<runtime::ValueList>().Items());
    StoreIfExact(object, "levels", array);
    EXPECT_EQ(object.AsInstance<Profile>().levels, (runtime::Array<int>{1, 2}));

    // List of structures: element instances are created from the element type.
    const TypeInfo* path = profile->FindField("path")->FieldType();
    ASSERT_TRUE(path->IsGenericType());
    Value list = path->CreateInstance();
    Value point = path->GenericArguments()[0]->CreateInstance();
    point.AsInstance<Point>().y = 4;
    list.As<runtime::ValueList>().Add(point);
    StoreIfExact(object, "path", list);
    ASSERT_EQ(object.AsInstance<Profile>().path.size(), 1u);
    EXPECT_EQ(object.AsInstance<Profile>().path[0].y, 4);

    // Dictionary with integer keys: the text key is converted to the key type.
    const TypeInfo* labels = profile->FindField("labels")->FieldType();
    ASSERT_EQ(labels->GenericTypeDefinition(), runtime::TypeRegistry::Instance().DictionaryDefinition());
    ASSERT_EQ(labels->GenericArguments()[0], TypeOf<int32_t>());
    Value dictionary = labels->CreateInstance();
    dictionary.As<runtime::ValueDictionary>().Items().Set(Value(int64_t{1}).To<int32_t>(), Value("x"));
    StoreIfExact(object, "labels", dictionary);
    EXPECT_EQ(object.AsInstance<Profile>().labels.Get(1), "x");
}

TEST(ReflectionUsesTest, SerializedCellsLookUpExactTypesAndNamesRoundTrip) {
    // The cell kind table is keyed by exact type: a particular enum or a derived class is absent.
    const std::map<const TypeInfo*, int> kinds = {
        {TypeOf<bool>(), 1}, {TypeOf<int32_t>(), 2}, {TypeOf<float>(), 3}, {TypeOf<std::string>(), 4}};
    EXPECT_EQ(kinds.at(Value(3).Type()), 2);
    EXPECT_EQ(kinds.count(Value(int64_t{3}).Type()), 0u);
    EXPECT_EQ(kinds.count(Value(3.0).Type()), 0u);
    EXPECT_EQ(kinds.count(Value::Enum(TypeOf<Mood>(), 1).Type()), 0u);

    // A value's type name resolves back to the same type, generated types included.
    for (const Value& value : {Value(1), Value("s"), TypeOf<std::vector<int>>()->CreateInstance(),
                               TypeOf<Profile>()->CreateInstance(), Value::Enum(TypeOf<Mood>(), 0),
                               TypeOf<runtime::OrderedDictionary<std::string, Value>>()->CreateInstance()}) {
        const std::string name = value.Type()->FullName();
        EXPECT_EQ(runtime::TypeRegistry::Instance().Find(name), value.Type()) << name;
    }
}

TEST(ReflectionUsesTest, SerializeUtilityWalksBaseChainsAndSkipsNotSerializedFields) {
    // Deep fields: most derived first, the not-serialized ones left out.
    std::vector<std::string> deep;
    for (const FieldInfo* field : TypeOf<Dog>()->FieldsInHierarchy(Members::Instance | Members::Public | Members::NonPublic))
        if (!field->IsNotSerialized()) deep.push_back(field->Name());
    EXPECT_EQ(std::find(deep.begin(), deep.end(), "cache"), deep.end());
    EXPECT_EQ(deep.back(), "weight");

    // Fields carrying an attribute, with their current values, across the hierarchy.
    Value dog = TypeOf<Dog>()->CreateInstance();
    runtime::OrderedDictionary<std::string, Value> marked;
    for (const FieldInfo* field : TypeOf<Dog>()->FieldsInHierarchy(Members::Instance | Members::Public | Members::NonPublic))
        if (field->HasAttribute("SerializeField")) marked.Set(field->Name(), field->GetValue(dog));
    EXPECT_EQ(marked.Keys(), (std::vector<std::string>{"secret", "weight"}));
    EXPECT_TRUE(marked.Get("weight") == Value(1.5f));

    // A deep field found by name on the base, applied to the derived object.
    const FieldInfo* weight = TypeOf<Dog>()->FindFieldInHierarchy("weight", Members::Instance | Members::Public | Members::NonPublic);
    ASSERT_NE(weight, nullptr);
    weight->SetValue(dog, Value(2.0f));
    EXPECT_EQ(dog.AsInstance<Dog>().Weight(), 2.0f);
}

TEST(ReflectionUsesTest, BuildSettingsToolsFindMembersByNameAndInvokeThem) {
    Value dog = TypeOf<Dog>()->CreateInstance();
    const TypeInfo* type = dog.Type();
    EXPECT_NE(type->FindMethod("Bark"), nullptr);
    EXPECT_EQ(type->FindMethod("Fetch"), nullptr);
    EXPECT_TRUE(type->FindMethod("Bark")->Invoke(dog, {Value(2)}) == Value(2));
    EXPECT_NE(type->FindProperty("Barks"), nullptr);
    EXPECT_EQ(type->FindProperty("Weight", Members::Static | Members::Public), nullptr);  // an instance property

    // A non-public static field inherited from a base: a constant by name.
    Value more = TypeOf<MoreChoices>()->CreateInstance();
    const TypeInfo* moreType = more.Type();
    EXPECT_EQ(moreType->FindField("HIDDEN", Members::Static | Members::NonPublic), nullptr);
    const FieldInfo* hidden = moreType->FindFieldInHierarchy("HIDDEN", Members::Static | Members::NonPublic);
    ASSERT_NE(hidden, nullptr);
    EXPECT_TRUE(hidden->GetValue(more) == Value(99));
    EXPECT_EQ(moreType->FindConstant("HIDDEN"), hidden);
    EXPECT_THROW(hidden->SetStaticValue(Value(1)), runtime::InvalidOperationError);
}

TEST(ReflectionUsesTest, InspectorListsConstantsAndCallsAStaticListMethod) {
    // Public constants of a class, in declaration order, in their text form.
    std::vector<std::string> texts;
    for (const FieldInfo* field : TypeOf<Choices>()->Constants())
        if (field->IsPublic() && field->IsStatic()) texts.push_back(field->GetValue().ToString());
    EXPECT_EQ(texts, (std::vector<std::string>{"alpha", "2", "0.5"}));
    EXPECT_EQ(TypeOf<Choices>()->FindConstant("FIRST")->FieldType(), TypeOf<std::string>());

    // A public static method by name, called with no object and no arguments; its result is
    // an array of objects whose null elements stay null.
    const runtime::MethodInfo* options = TypeOf<Choices>()->FindMethod("Options", Members::Static | Members::Public);
    ASSERT_NE(options, nullptr);
    const Value result = options->Invoke(Value(), {});
    ASSERT_EQ(result.Kind(), runtime::ValueKind::Array);
    std::vector<std::optional<std::string>> list;
    for (const Value& element : result.As<runtime::ValueArray>())
        list.push_back(element.IsNull() ? std::nullopt : std::optional<std::string>(element.ToString()));
    EXPECT_EQ(list, (std::vector<std::optional<std::string>>{"one", std::nullopt, "3"}));
}

}  // namespace
