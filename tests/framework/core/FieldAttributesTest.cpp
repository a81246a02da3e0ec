// Field attributes: the data they carry, finding them on registered fields, and the
// choices of EnumAttribute from texts, values, constants and a method.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "framework/core/EnumAttribute.h"
#include "framework/core/FieldAttributes.h"
#include "runtime/Array.h"
#include "runtime/TypeRegistry.h"

namespace coretest {

// A content type whose constants and methods feed the choices.
struct Weathers {
    static inline const std::string SNOW = "Snow";
    // Counts the runs of Names. It is static and shared between tests, so a test resets it before
    // counting.
    static inline int calls = 0;
    // Makes Names add a null value at the end, which lets a test change the list between two reads
    // of one attribute.
    static inline bool withNull = false;
    static std::vector<runtime::Value> Names() {
        ++calls;
        // Text and number are mixed to show that values are turned into text: 7 becomes "7".
        std::vector<runtime::Value> names{runtime::Value(std::string("Fog")), runtime::Value(7)};
        if (withNull) names.push_back(runtime::Value());
        return names;
    }
    static runtime::Value Nothing() { return runtime::Value(); }
    static int NotAList() { return 3; }
    static std::vector<runtime::Value> Hidden() { return {}; }
    std::string weather;
    int layer = 0;
};

enum class Season { Winter, Spring };

}  // namespace coretest

RUNTIME_TYPE(coretest::Weathers, "CoreTest.Weathers") {
    using coretest::Weathers;
    // The order of these calls is the order in which the choices are listed.
    type.Constant("SNOW", Weathers::SNOW);
    type.Constant("RAIN", "Rain");
    // An int among texts; as a choice it reads "3".
    type.Constant("LIMIT", 3);
    // Private members are registered too, so that the tests can show they are left out of the
    // choices.
    type.Constant("SECRET", "hidden").Private();
    type.Method("Names", &Weathers::Names);
    type.Method("Nothing", &Weathers::Nothing);
    type.Method("NotAList", &Weathers::NotAList);
    type.Method("Hidden", &Weathers::Hidden).Private();
    // The choices of this field come from the constants of the very type that holds it: Snow, Rain
    // and 3.
    type.Field("weather", &Weathers::weather).Attribute(MakeFieldAttribute(EnumAttribute(runtime::FindTypeOf<coretest::Weathers>())));
    type.Field("layer", &Weathers::layer).Attribute(MakeFieldAttribute(SortingLayerAttribute("Layer")));
}

RUNTIME_TYPE(coretest::Season, "CoreTest.Season") {
    type.Enumerator("Winter", coretest::Season::Winter).Enumerator("Spring", coretest::Season::Spring);
}

namespace coretest {
namespace {

using Entries = std::vector<EnumAttribute::Entry>;

const runtime::TypeInfo* WeathersType() { return runtime::TypeOf<Weathers>(); }

TEST(FieldAttributesTest, AttributesCarryTheirArguments) {
    EnumArrayAttribute labels("levels", runtime::TypeOf<Season>());
    EXPECT_EQ(labels.PropertyName, "levels");
    EXPECT_EQ(labels.EnumType, runtime::TypeOf<Season>());
    SortingLayerAttribute layer("SortingLayer");
    EXPECT_EQ(layer.PropertyName(), "SortingLayer");
    // Reading the name through the base shows that the marker's argument reaches the part that
    // general code would look at.
    const PropertyValueAttribute& asBase = layer;
    EXPECT_EQ(asBase.PropertyName(), "SortingLayer");
    // With no argument a link accepts the engine's base object type.
    EXPECT_EQ(ResourceLinkAttribute().resourceType, runtime::TypeOf<engine::Object>());
    EXPECT_EQ(ResourceLinkAttribute(WeathersType()).resourceType, WeathersType());
    // Every marker but OverrideAttribute is a field-drawing attribute.
    ButtonAttribute button;
    OverrideAttribute plain;
    // Both markers are first turned into pointers to Attribute, so the cast is decided by the
    // run-time type and not by the declared one.
    EXPECT_NE(dynamic_cast<const PropertyAttribute*>(static_cast<const Attribute*>(&button)), nullptr);
    EXPECT_EQ(dynamic_cast<const PropertyAttribute*>(static_cast<const Attribute*>(&plain)), nullptr);
}

TEST(FieldAttributesTest, RegisteredFieldsCarryTheAttributeObjects) {
    const runtime::FieldInfo* layer = WeathersType()->FindField("layer");
    ASSERT_NE(layer, nullptr);
    // The lookup goes by class name as text; Get then hands back the stored object under its own
    // type, or null if that type does not match.
    const runtime::AttributeInfo* attribute = runtime::FindAttribute(layer->Attributes(), "SortingLayerAttribute");
    ASSERT_NE(attribute, nullptr);
    ASSERT_NE(attribute->Get<SortingLayerAttribute>(), nullptr);
    EXPECT_EQ(attribute->Get<SortingLayerAttribute>()->PropertyName(), "Layer");
    const runtime::FieldInfo* weather = WeathersType()->FindField("weather");
    const runtime::AttributeInfo* choices = runtime::FindAttribute(weather->Attributes(), "EnumAttribute");
    ASSERT_NE(choices, nullptr);
    ASSERT_NE(choices->Get<EnumAttribute>(), nullptr);
    EXPECT_EQ(choices->Get<EnumAttribute>()->ListForEnum(), (Entries{"Snow", "Rain", "3"}));
}

TEST(FieldAttributesTest, EnumChoicesFromTextsAndValues) {
    // An empty text is a choice like the others and keeps its place.
    EXPECT_EQ(EnumAttribute(std::vector<std::string>{"a", "", "b"}).ListForEnum(), (Entries{"a", "", "b"}));
    EXPECT_EQ(EnumAttribute(std::vector<runtime::Value>{runtime::Value(1.5), runtime::Value(true), runtime::Value(std::string("x"))})
                  .ListForEnum(),
              (Entries{"1.5", "True", "x"}));
    EXPECT_TRUE(EnumAttribute().ListForEnum().empty());
}

TEST(FieldAttributesTest, EnumChoicesFromPublicConstantsInOrder) {
    EnumAttribute attribute(WeathersType());
    EXPECT_EQ(attribute.ListForEnum(), (Entries{"Snow", "Rain", "3"}));   // the private one is left out
    // The cast makes the argument a type pointer, which selects the constructor under test; a null
    // type gives no choices.
    EXPECT_TRUE(EnumAttribute(static_cast<const runtime::TypeInfo*>(nullptr)).ListForEnum().empty());
}

TEST(FieldAttributesTest, EnumChoicesFromAMethodAreReadAgainOnEveryCall) {
    Weathers::calls = 0;
    Weathers::withNull = false;
    // The constructor already runs Names once, and each ListForEnum runs it again: one call here
    // and two below make the three expected.
    EnumAttribute attribute(WeathersType(), "Names");
    EXPECT_EQ(Weathers::calls, 1);
    EXPECT_EQ(attribute.ListForEnum(), (Entries{"Fog", "7"}));
    Weathers::withNull = true;
    // A null value stays an empty entry and does not become the text "null".
    EXPECT_EQ(attribute.ListForEnum(), (Entries{"Fog", "7", std::nullopt}));
    EXPECT_EQ(Weathers::calls, 3);
    // Put back because the flag is static and other tests may read the same list.
    Weathers::withNull = false;
}

// A method that is missing, private or returns null gives an empty list. A result that is not a
// list raises as early as construction, because the constructor reads the method; ListForEnum is
// not reached.
TEST(FieldAttributesTest, EnumMethodThatIsMissingPrivateNullOrNotAListGivesAClearAnswer) {
    EXPECT_TRUE(EnumAttribute(WeathersType(), "NoSuchMethod").ListForEnum().empty());
    EXPECT_TRUE(EnumAttribute(WeathersType(), "Hidden").ListForEnum().empty());
    EXPECT_TRUE(EnumAttribute(WeathersType(), "Nothing").ListForEnum().empty());
    EXPECT_THROW(EnumAttribute(WeathersType(), "NotAList"), runtime::InvalidCastError);
    EXPECT_TRUE(EnumAttribute(WeathersType(), "").ListForEnum().size() == 3u);   // no method: the constants
}

}  // namespace
}  // namespace coretest
