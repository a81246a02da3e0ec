// Tests of the type registry: lookups by C++ type and by name, generated collection types,
// instances, fields, methods, properties, constants, enumerations and base-type chains.
#include "runtime/TypeRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TypeRegistryFixtures.h"

namespace {

using namespace Fixtures;
using runtime::FieldInfo;
using runtime::Members;
using runtime::TypeInfo;
using runtime::TypeKind;
using runtime::TypeOf;
using runtime::Value;

// Checks that one TypeInfo describes a type however it is reached, through TypeOf for a C++ type
// or through Named for its text name, so the tests compare pointers. The field, method and
// property tests box a Dog with CreateInstance, act on the box through FieldInfo, MethodInfo or
// PropertyInfo, and look for the effect in the C++ object or in the returned Value. The registry
// is a single shared instance and Dog::created is a static, so what a test leaves in them stays
// for later tests in the same process.
TypeInfo const* Named(std::string_view name) { return runtime::TypeRegistry::Instance().Find(name); }

// Keeps the order it is given, because the callers compare the result with declaration order.
// Entries must not be null, since each one is dereferenced.
std::vector<std::string> NamesOf(const std::vector<const FieldInfo*>& fields) {
    std::vector<std::string> names;
    for (const FieldInfo* field : fields) names.push_back(field->Name());
    return names;
}

TEST(TypeRegistryTest, FindsTypesByCppTypeAndByName) {
    const TypeInfo* dog = TypeOf<Dog>();
    EXPECT_EQ(Named("Fixtures.Dog"), dog);
    EXPECT_EQ(dog->Name(), "Dog");
    EXPECT_EQ(dog->Namespace(), "Fixtures");
    EXPECT_EQ(dog->FullName(), "Fixtures.Dog");
    EXPECT_EQ(dog->Kind(), TypeKind::Class);
    EXPECT_EQ(TypeOf<Point>()->Kind(), TypeKind::Struct);

    const TypeInfo* inner = TypeOf<Outer::Inner>();
    // A nested type is joined to its outer type with a plus sign in the full name. Name() drops
    // the outer part, and Namespace() gives "Fixtures" without "Outer".
    EXPECT_EQ(Named("Fixtures.Outer+Inner"), inner);
    EXPECT_EQ(inner->Name(), "Inner");
    EXPECT_EQ(inner->Namespace(), "Fixtures");

    // An unknown name gives null and does not throw, so a caller of Find has to check the result.
    EXPECT_EQ(Named("Fixtures.Cat"), nullptr);
    EXPECT_EQ(runtime::FindTypeOf<Tagged>(), nullptr);  // never registered
    // TypeOf throws where FindTypeOf returns null. Tagged is a base of the registered Dog, which
    // shows that registering a class does not register its C++ bases.
    EXPECT_THROW(TypeOf<Tagged>(), runtime::NotSupportedError);
}

TEST(TypeRegistryTest, BuiltinTypesAreDistinctAndMatchTheValuesTheyBox) {
    struct Case {
        Value value;
        const TypeInfo* type;
        const char* name;
    };
    // Each row pairs a boxed C++ value with the type and the keyword name it must report. The
    // braces fix the width of the small integers, which would otherwise box as int.
    const std::vector<Case> cases = {
        {Value(true), TypeOf<bool>(), "bool"},          {Value(u'x'), TypeOf<char16_t>(), "char"},
        {Value(int8_t{1}), TypeOf<int8_t>(), "sbyte"},  {Value(uint8_t{1}), TypeOf<uint8_t>(), "byte"},
        {Value(int16_t{1}), TypeOf<int16_t>(), "short"}, {Value(uint16_t{1}), TypeOf<uint16_t>(), "ushort"},
        {Value(1), TypeOf<int32_t>(), "int"},           {Value(1u), TypeOf<uint32_t>(), "uint"},
        {Value(int64_t{1}), TypeOf<int64_t>(), "long"}, {Value(uint64_t{1}), TypeOf<uint64_t>(), "ulong"},
        {Value(1.0f), TypeOf<float>(), "float"},        {Value(1.0), TypeOf<double>(), "double"},
        {Value("s"), TypeOf<std::string>(), "string"},
    };
    for (const Case& c : cases) {
        // The four checks close a circle: value to type, type to name, name back to type, and type
        // to the kind of its boxed values. A builtin registered under the wrong C++ type breaks at
        // least one of them.
        EXPECT_EQ(c.value.Type(), c.type) << c.name;
        EXPECT_EQ(c.type->FullName(), c.name);
        EXPECT_EQ(Named(c.name), c.type);
        EXPECT_EQ(c.type->BoxedKind(), c.value.Kind()) << c.name;
    }
    EXPECT_NE(TypeOf<int32_t>(), TypeOf<int64_t>());
    // long long and int64_t can be distinct C++ types of the same width, for example where int64_t
    // is long, yet they must share one TypeInfo.
    EXPECT_EQ(TypeOf<long long>(), TypeOf<int64_t>());
    EXPECT_EQ(TypeOf<Value>()->Kind(), TypeKind::Object);
    // A null Value has no type at all, not even the object type, so code that calls Type() must be
    // ready for a null pointer.
    EXPECT_EQ(Value().Type(), nullptr);
}

TEST(TypeRegistryTest, CollectionTypesAreMadeOnDemandWithArgumentsAndElements) {
    auto& registry = runtime::TypeRegistry::Instance();
    const TypeInfo* list = TypeOf<std::vector<int>>();
    EXPECT_EQ(list->Kind(), TypeKind::List);
    EXPECT_EQ(list->FullName(), "List<int>");
    EXPECT_TRUE(list->IsGenericType());
    EXPECT_EQ(list->GenericTypeDefinition(), registry.ListDefinition());
    // ASSERT stops the test here if the count is wrong, because the next line indexes the
    // arguments.
    ASSERT_EQ(list->GenericArguments().size(), 1u);
    EXPECT_EQ(list->GenericArguments()[0], TypeOf<int32_t>());
    EXPECT_EQ(list->ElementType(), TypeOf<int32_t>());
    EXPECT_EQ(Named("List<int>"), list);

    const TypeInfo* array = TypeOf<runtime::Array<std::string>>();
    EXPECT_EQ(array->Kind(), TypeKind::Array);
    // An array has an element type but does not count as generic, unlike a list, so code that
    // wants the element type should ask ElementType() and not the generic arguments.
    EXPECT_FALSE(array->IsGenericType());
    EXPECT_EQ(array->ElementType(), TypeOf<std::string>());
    EXPECT_EQ(Named("string[]"), array);

    const TypeInfo* dictionary = TypeOf<runtime::OrderedDictionary<std::string, std::vector<Dog>>>();
    // The canonical name has no space after the comma. The lookup below passes one with a space
    // and must still reach the same pointer.
    EXPECT_EQ(dictionary->FullName(), "Dictionary<string,List<Fixtures.Dog>>");
    EXPECT_EQ(dictionary->GenericTypeDefinition(), registry.DictionaryDefinition());
    ASSERT_EQ(dictionary->GenericArguments().size(), 2u);
    EXPECT_EQ(dictionary->GenericArguments()[1]->ElementType(), TypeOf<Dog>());
    // Names are parsed back, nested arguments included, and made once.
    EXPECT_EQ(Named("Dictionary<string, List<Fixtures.Dog>>"), dictionary);
    // The array type is reached once by parsing its name and once by building it from the element
    // type. Both ways must end at one TypeInfo, whichever comes first.
    EXPECT_EQ(Named("Fixtures.Mood[]"), registry.ArrayOf(TypeOf<Mood>()));
    // One unknown argument makes the whole name fail with null, and so does a wrong number of
    // arguments, as in the dictionary with a single one below.
    EXPECT_EQ(Named("List<Fixtures.Nothing>"), nullptr);
    EXPECT_EQ(Named("Dictionary<int>"), nullptr);
}

TEST(TypeRegistryTest, CreatesInstancesAndDefaults) {
    Value dog = Named("Fixtures.Dog")->CreateInstance();
    ASSERT_EQ(dog.Kind(), runtime::ValueKind::Instance);
    EXPECT_EQ(dog.Type(), TypeOf<Dog>());
    EXPECT_EQ(dog.AsInstance<Dog>().legs, 4);
    EXPECT_EQ(dog.AsInstance<Animal>().legs, 4);  // through the base
    // AsInstance checks the type: Dog and its base Animal are accepted, while the unrelated Point
    // throws.
    EXPECT_THROW(dog.AsInstance<Point>(), runtime::InvalidCastError);

    // Handle has only a constructor that takes an id. A string is refused as well, although
    // std::string has a default constructor in C++.
    EXPECT_THROW(TypeOf<Handle>()->CreateInstance(), runtime::NotSupportedError);
    EXPECT_THROW(TypeOf<std::string>()->CreateInstance(), runtime::NotSupportedError);
    EXPECT_FALSE(TypeOf<Handle>()->HasDefaultConstructor());

    Value list = TypeOf<std::vector<int>>()->CreateInstance();
    // The new list carries its element type even while it is empty, which lets Type() report
    // List<int>.
    EXPECT_EQ(list.As<runtime::ValueList>().ElementType(), TypeOf<int32_t>());
    EXPECT_EQ(list.Type(), TypeOf<std::vector<int>>());

    // CreateArray is called on the array type, not on the element type. Length 3 gives indexes 0
    // to 2 filled with the element default 0, so index 3 throws.
    Value array = TypeOf<runtime::Array<int>>()->CreateArray(3);
    ASSERT_EQ(array.As<runtime::ValueArray>().Length(), 3);
    EXPECT_TRUE(array.As<runtime::ValueArray>()[2] == Value(0));
    EXPECT_THROW(array.As<runtime::ValueArray>()[3], runtime::IndexOutOfRangeError);

    // Defaults follow the kind of type: numbers and enumerations give a zero of their own exact
    // type, strings and classes give null, and a structure gives a real boxed instance.
    EXPECT_TRUE(TypeOf<int64_t>()->DefaultValue() == Value(int64_t{0}));
    EXPECT_TRUE(TypeOf<Mood>()->DefaultValue() == Value::Enum(TypeOf<Mood>(), 0));
    // The default string is null, which is a different Value from an empty string.
    EXPECT_TRUE(TypeOf<std::string>()->DefaultValue().IsNull());
    EXPECT_TRUE(TypeOf<Dog>()->DefaultValue().IsNull());
    EXPECT_EQ(TypeOf<Point>()->DefaultValue().Type(), TypeOf<Point>());
}

TEST(TypeRegistryTest, FieldsKeepDeclarationOrderScopeAndVisibility) {
    const TypeInfo* dog = TypeOf<Dog>();
    // The flags choose along two axes, visibility and instance or static. The static "created" and
    // the private "secret" and "cache" are therefore missing from this list.
    EXPECT_EQ(NamesOf(dog->Fields(Members::Public | Members::Instance)),
              (std::vector<std::string>{"barks", "mood", "tricks", "tags", "scores", "home", "buddy",
                                        "nickname", "anything"}));
    EXPECT_EQ(NamesOf(dog->Fields(Members::Static | Members::Public)), (std::vector<std::string>{"created"}));
    EXPECT_EQ(NamesOf(dog->Fields(Members::Instance | Members::NonPublic)),
              (std::vector<std::string>{"secret", "cache"}));
    // Fields of the base come after the type's own. "legs" is the last public field of Animal,
    // since "weight" is private, so it ends the list.
    EXPECT_EQ(NamesOf(dog->FieldsInHierarchy(Members::Public | Members::Instance)).back(), "legs");

    EXPECT_EQ(dog->FindField("secret"), nullptr);  // public only by default
    ASSERT_NE(dog->FindField("secret", Members::All), nullptr);
    EXPECT_EQ(dog->FindField("legs"), nullptr);    // declared on the base
    // FindField looks only at the type itself, so an inherited field needs the hierarchy lookup.
    // The FieldInfo found still names Animal as its declaring type.
    const FieldInfo* legs = dog->FindFieldInHierarchy("legs", Members::Default);
    ASSERT_NE(legs, nullptr);
    EXPECT_EQ(legs->DeclaringType(), TypeOf<Animal>());
    EXPECT_EQ(legs->FieldType(), TypeOf<int32_t>());
    EXPECT_EQ(dog->FindField("home")->FieldType(), TypeOf<Point>());
    // Wrappers are not part of the reported type: a shared_ptr<Dog> field is a Dog and an optional
    // string is a string. A field of type Value reports the object type.
    EXPECT_EQ(dog->FindField("buddy")->FieldType(), TypeOf<Dog>());
    EXPECT_EQ(dog->FindField("nickname")->FieldType(), TypeOf<std::string>());
    EXPECT_EQ(dog->FindField("anything")->FieldType(), TypeOf<Value>());
}

TEST(TypeRegistryTest, FieldAttributesAndTheNotSerializedMark) {
    const FieldInfo* legs = TypeOf<Animal>()->FindField("legs");
    const runtime::AttributeInfo* range = legs->FindAttribute("Range");
    ASSERT_NE(range, nullptr);
    ASSERT_EQ(range->Arguments().size(), 2u);
    // Value equality needs the same exact type, so these lines also prove that the first argument
    // was kept as an int and the second as a double.
    EXPECT_TRUE(range->Arguments()[0] == Value(0));
    EXPECT_TRUE(range->Arguments()[1] == Value(0.999));
    EXPECT_EQ(legs->FindAttribute("Tooltip")->Arguments()[0].As<std::string>(), "How many legs");
    EXPECT_FALSE(legs->HasAttribute("SerializeField"));

    const FieldInfo* weight = TypeOf<Animal>()->FindField("weight", Members::All);
    EXPECT_FALSE(weight->IsPublic());
    EXPECT_TRUE(weight->HasAttribute("SerializeField"));
    // Being private and being marked as not serialized are separate facts: "cache" and "secret"
    // are both private, but only "cache" carries the mark.
    EXPECT_TRUE(TypeOf<Dog>()->FindField("cache", Members::All)->IsNotSerialized());
    EXPECT_FALSE(TypeOf<Dog>()->FindField("secret", Members::All)->IsNotSerialized());
}

TEST(TypeRegistryTest, ReadsAndWritesFieldsWithNumericConversion) {
    Value boxed = TypeOf<Dog>()->CreateInstance();
    // This reference points into the boxed object, so writes made through a FieldInfo can be read
    // here without unboxing. It is valid only while the box keeps the instance alive.
    Dog& dog = boxed.AsInstance<Dog>();
    const TypeInfo* type = TypeOf<Dog>();

    // The 64-bit 5 is narrowed to the field's int on writing. Reading gives back an int Value, as
    // the comparison with Value(5) would fail for a long.
    type->FindField("barks")->SetValue(boxed, Value(int64_t{5}));
    EXPECT_EQ(dog.barks, 5);
    EXPECT_TRUE(type->FindField("barks")->GetValue(boxed) == Value(5));
    // 1e20 is a number too large for an int and reports overflow, while the text "3" is never
    // parsed and reports a bad cast. Neither failed write may change the field, which still holds
    // 5.
    EXPECT_THROW(type->FindField("barks")->SetValue(boxed, Value(1e20)), runtime::OverflowError);
    EXPECT_THROW(type->FindField("barks")->SetValue(boxed, Value("3")), runtime::InvalidCastError);
    EXPECT_EQ(dog.barks, 5);

    // Base fields through the base's FieldInfo, though Animal is not the first base of Dog.
    const FieldInfo* weight = type->FindFieldInHierarchy("weight", Members::Instance | Members::NonPublic);
    EXPECT_TRUE(weight->GetValue(boxed) == Value(1.5f));
    // A double is converted to the float field. 2.25 has an exact binary form, so the comparison
    // below needs no tolerance.
    weight->SetValue(boxed, Value(2.25));
    EXPECT_EQ(dog.Weight(), 2.25f);
    type->FindFieldInHierarchy("name", Members::Default)->SetValue(boxed, Value("Rex"));
    EXPECT_EQ(dog.name, "Rex");
    // Tagged lies before Animal inside a Dog. A write through Animal's FieldInfo that used the
    // Dog's own address would land in the wrong place, and tag is watched for that.
    EXPECT_EQ(dog.tag, 11);

    // Enum, list, array, dictionary, structure, optional and object fields.
    type->FindField("mood")->SetValue(boxed, TypeOf<Mood>()->EnumValueOf(5));
    EXPECT_EQ(dog.mood, Mood::Angry);
    // The number 1 would be valid as Mood::Happy, but the value is typed as Size. Enumerations are
    // matched by type, not by number.
    EXPECT_THROW(type->FindField("mood")->SetValue(boxed, Value::Enum(TypeOf<Size>(), 1)), runtime::InvalidCastError);
    type->FindField("tricks")->SetValue(boxed, Value::NewList(TypeOf<std::vector<int>>(), {Value(1), Value(2)}));
    EXPECT_EQ(dog.tricks, (std::vector<int>{1, 2}));
    Value tricks = type->FindField("tricks")->GetValue(boxed);
    EXPECT_EQ(tricks.Type(), TypeOf<std::vector<int>>());
    EXPECT_TRUE(tricks.As<runtime::ValueList>()[1] == Value(2));
    // The array is made without an element type, and its elements are still accepted as strings
    // for the field.
    type->FindField("tags")->SetValue(boxed, Value::NewArray(nullptr, {Value("a")}));
    EXPECT_EQ(dog.tags.Length(), 1);
    EXPECT_EQ(type->FindField("tags")->GetValue(boxed).Kind(), runtime::ValueKind::Array);
    // "z" goes in before "a" so that insertion order can be told apart from sorted order: the
    // first item read back must be "z".
    dog.scores.Set("z", 1);
    dog.scores.Set("a", 2);
    Value scores = type->FindField("scores")->GetValue(boxed);
    EXPECT_EQ(scores.As<runtime::ValueDictionary>().Items().At(0).first.As<std::string>(), "z");
    Value point = TypeOf<Point>()->CreateInstance();
    TypeOf<Point>()->FindField("x")->SetValue(point, Value(3.0f));
    type->FindField("home")->SetValue(boxed, point);
    EXPECT_EQ(dog.home.x, 3.0f);
    // An empty optional reads as null, and writing a plain string fills it.
    EXPECT_TRUE(type->FindField("nickname")->GetValue(boxed).IsNull());
    type->FindField("nickname")->SetValue(boxed, Value("Rexy"));
    EXPECT_EQ(dog.nickname, "Rexy");
    // An object field takes the Value as it is: the int16 stays an int16 and is not widened to
    // int.
    type->FindField("anything")->SetValue(boxed, Value(int16_t{4}));
    EXPECT_TRUE(dog.anything.Is<int16_t>());

    // Static fields ignore the target.
    type->FindField("created")->SetStaticValue(Value(9));
    EXPECT_EQ(Dog::created, 9);
    EXPECT_TRUE(type->FindField("created")->GetValue() == Value(9));

    // Instance fields need a live target of the right type.
    EXPECT_THROW(type->FindField("barks")->GetValue(Value()), runtime::NullReferenceError);
    EXPECT_THROW(type->FindField("barks")->GetValue(TypeOf<Point>()->CreateInstance()), runtime::ArgumentError);
}

TEST(TypeRegistryTest, SharedInstanceFieldsKeepReferenceSemanticsAndExactType) {
    Value boxed = TypeOf<Dog>()->CreateInstance();
    Dog& dog = boxed.AsInstance<Dog>();
    dog.buddy = std::make_shared<Dog>();
    // Reading the field boxes the shared Dog itself and not a copy, so setting barks through the
    // box changes the object that dog.buddy points to.
    Value buddy = TypeOf<Dog>()->FindField("buddy")->GetValue(boxed);
    TypeOf<Dog>()->FindField("barks")->SetValue(buddy, Value(3));
    EXPECT_EQ(dog.buddy->barks, 3);

    // A Dog held through a pointer to its base boxes as a Dog, pointing at the whole object.
    std::shared_ptr<Animal> animal = std::make_shared<Dog>();
    Value asAnimal = runtime::Boxing<std::shared_ptr<Animal>>::Box(animal);
    EXPECT_EQ(asAnimal.Type(), TypeOf<Dog>());
    // Because of Tagged, the Animal part does not start where the Dog starts. The box refers to
    // the whole Dog, so access as Animal must add the offset again to arrive at the original
    // pointer, and so must the unboxing below.
    EXPECT_EQ(&asAnimal.AsInstance<Animal>(), animal.get());
    EXPECT_EQ(runtime::Boxing<std::shared_ptr<Animal>>::Unbox(asAnimal).get(), animal.get());
}

TEST(TypeRegistryTest, EngineObjectTargetsAreUsableWhileAlive) {
    Dog dog;
    auto life = std::make_shared<runtime::Liveness>();
    // The reference is built from a raw pointer, the type and a shared liveness flag. The Dog
    // itself stays a local variable of the test.
    const Value target = runtime::ObjectRef{&dog, TypeOf<Dog>(), life};
    TypeOf<Dog>()->FindField("barks")->SetValue(target, Value(2));
    EXPECT_EQ(dog.barks, 2);
    EXPECT_EQ(target.AsInstance<Animal>().legs, 4);
    // Only the flag changes; the Dog still exists. The exceptions below must therefore come from
    // the flag being checked before the pointer is used.
    life->alive = false;
    EXPECT_THROW(TypeOf<Dog>()->FindField("barks")->GetValue(target), runtime::NullReferenceError);
    EXPECT_THROW(target.AsInstance<Dog>(), runtime::NullReferenceError);
}

TEST(TypeRegistryTest, InvokesMethodsAndProperties) {
    Value boxed = TypeOf<Dog>()->CreateInstance();
    const TypeInfo* type = TypeOf<Dog>();

    const runtime::MethodInfo* bark = type->FindMethod("Bark");
    ASSERT_NE(bark, nullptr);
    EXPECT_FALSE(bark->IsStatic());
    EXPECT_EQ(bark->ReturnType(), TypeOf<int32_t>());
    EXPECT_EQ(bark->ParameterTypes(), (std::vector<const TypeInfo*>{TypeOf<int32_t>()}));
    // Bark adds to barks and returns the total, so the results depend on call order: 0 + 2 gives
    // 2, then 2 + 3 gives 5. The second call also passes a byte, which is converted to the int
    // parameter.
    EXPECT_TRUE(bark->Invoke(boxed, {Value(2)}) == Value(2));
    EXPECT_TRUE(bark->Invoke(boxed, {Value(uint8_t{3})}) == Value(5));
    // A wrong number of arguments is an argument error, while an argument that cannot be converted
    // is a bad cast.
    EXPECT_THROW(bark->Invoke(boxed, {}), runtime::ArgumentError);
    EXPECT_THROW(bark->Invoke(boxed, {Value("x")}), runtime::InvalidCastError);

    const runtime::MethodInfo* describe = type->FindMethod("Describe");
    ASSERT_NE(describe, nullptr);
    EXPECT_TRUE(describe->IsStatic());
    // A static method needs no target, so a null Value is passed. The int 4 is widened to the
    // int64_t parameter.
    EXPECT_EQ(describe->Invoke(Value(), {Value("n"), Value(4)}).As<std::string>(), "n:4");

    // Secret() is public in C++, yet the registry hides it by default. The visibility that counts
    // here is the registered one.
    EXPECT_EQ(type->FindMethod("Secret"), nullptr);
    EXPECT_TRUE(type->FindMethod("Secret", Members::All)->Invoke(boxed) == Value(7));

    const runtime::PropertyInfo* barks = type->FindProperty("Barks");
    ASSERT_NE(barks, nullptr);
    barks->SetValue(boxed, Value(10));
    EXPECT_TRUE(barks->GetValue(boxed) == Value(10));
    // Weight() has no setter, so the property can be read but not written, and an attempt to write
    // throws.
    const runtime::PropertyInfo* weight = type->FindProperty("Weight");
    EXPECT_TRUE(weight->CanRead());
    EXPECT_FALSE(weight->CanWrite());
    EXPECT_TRUE(weight->GetValue(boxed) == Value(1.5f));
    EXPECT_THROW(weight->SetValue(boxed, Value(1.0f)), runtime::InvalidOperationError);
}

TEST(TypeRegistryTest, EnumerationNamesValuesAndParsing) {
    const TypeInfo* mood = TypeOf<Mood>();
    EXPECT_TRUE(mood->IsEnum());
    // An enum class without a stated underlying type uses int, which is why Mood reports int while
    // Size reports its uint8_t.
    EXPECT_EQ(mood->EnumUnderlyingType(), TypeOf<int32_t>());
    EXPECT_EQ(TypeOf<Size>()->EnumUnderlyingType(), TypeOf<uint8_t>());
    ASSERT_EQ(mood->EnumEntries().size(), 3u);
    EXPECT_EQ(mood->EnumEntries()[2], (std::pair<std::string, int64_t>{"Angry", 5}));
    EXPECT_EQ(mood->EnumToString(5), "Angry");
    // 3 falls in the gap between Happy (1) and Angry (5), so no name matches and the number itself
    // becomes the text.
    EXPECT_EQ(mood->EnumToString(3), "3");
    EXPECT_EQ(Value(Mood::Happy == Mood::Happy ? mood->EnumValueOf(1) : Value()).ToString(), "Happy");

    struct Case {
        const char* text;
        int64_t expected;
    };
    // Outer spaces are ignored, and numbers are accepted even when no entry has them, such as 3
    // and -2. The list "Happy, Angry" gives 5, which is 1 | 5 and not the sum 6.
    for (const Case& c : {Case{"Happy", 1}, Case{"  Angry ", 5}, Case{"5", 5}, Case{"3", 3}, Case{"-2", -2},
                          Case{"+1", 1}, Case{"Happy, Angry", 5}})
        EXPECT_EQ(mood->ParseEnum(c.text), c.expected) << c.text;
    // The second argument makes the match ignore case. Without it "happy" is an unknown name and
    // throws.
    EXPECT_EQ(mood->ParseEnum("happy", true), 1);
    EXPECT_THROW(mood->ParseEnum("happy"), runtime::ArgumentError);
    EXPECT_THROW(mood->ParseEnum("Sleepy"), runtime::ArgumentError);
    // The trailing comma leaves an empty name behind it, which is refused just like an empty text.
    EXPECT_THROW(mood->ParseEnum("Happy,"), runtime::ArgumentError);
    EXPECT_THROW(mood->ParseEnum(""), runtime::ArgumentError);
    EXPECT_THROW(mood->ParseEnum("1x"), runtime::ArgumentError);
    // A well-formed number outside the underlying type is an overflow, not a bad argument:
    // 3000000000 is above the int limit 2147483647, and 256 is above the uint8_t limit 255.
    EXPECT_THROW(mood->ParseEnum("3000000000"), runtime::OverflowError);
    EXPECT_THROW(TypeOf<Size>()->ParseEnum("256"), runtime::OverflowError);
}

TEST(TypeRegistryTest, BaseTypeChains) {
    // Tagged is the first base in C++, but the chain holds Animal, the registered one.
    EXPECT_EQ(TypeOf<Dog>()->BaseType(), TypeOf<Animal>());
    EXPECT_EQ(TypeOf<Animal>()->BaseType(), nullptr);
    EXPECT_TRUE(TypeOf<Dog>()->IsSubclassOf(TypeOf<Animal>()));
    EXPECT_FALSE(TypeOf<Animal>()->IsSubclassOf(TypeOf<Dog>()));
    // IsSubclassOf is strict: a type is not a subclass of itself.
    EXPECT_FALSE(TypeOf<Dog>()->IsSubclassOf(TypeOf<Dog>()));
    EXPECT_TRUE(TypeOf<Animal>()->IsAssignableFrom(TypeOf<Dog>()));
    // The object type accepts a structure too, although Point has no base type in C++.
    EXPECT_TRUE(TypeOf<Value>()->IsAssignableFrom(TypeOf<Point>()));
    EXPECT_FALSE(TypeOf<Dog>()->IsAssignableFrom(TypeOf<Animal>()));
}

TEST(TypeRegistryTest, ClonesAnInstanceIntoAnIndependentCopy) {
    Value original = TypeOf<Dog>()->CreateInstance();
    original.AsInstance<Dog>().barks = 4;
    Value copy = TypeOf<Dog>()->Clone(original);
    // If the clone shared its object with the original, this write would also turn the original's
    // 4 into 8.
    copy.AsInstance<Dog>().barks = 8;
    EXPECT_EQ(original.AsInstance<Dog>().barks, 4);
    EXPECT_EQ(copy.AsInstance<Dog>().barks, 8);
    EXPECT_FALSE(copy == original);
}

TEST(TypeRegistryTest, RegisteringANameTwiceFails) {
    // A type local to this test cannot have been registered before, so the exception can only come
    // from the name already being taken.
    struct Late {};
    auto describe = [](runtime::TypeBuilder<Late>&) {};
    // The plus sign turns the lambda, which captures nothing, into a plain function pointer.
    EXPECT_THROW(runtime::TypeRegistry::Instance().Register<Late>("Fixtures.Dog", +describe),
                 runtime::InvalidOperationError);
    // The failed registration must leave no trace under the C++ type either.
    EXPECT_EQ(runtime::FindTypeOf<Late>(), nullptr);
}

}  // namespace

namespace {

TEST(BoxingTest, BoxesAndUnboxesRegisteredKindsBothWays) {
    using namespace Fixtures;
    const Value mood = runtime::Box(Mood::Happy);
    EXPECT_EQ(mood.Type(), runtime::TypeOf<Mood>());
    EXPECT_EQ(runtime::Unbox<Mood>(mood), Mood::Happy);
    EXPECT_EQ(runtime::Unbox<Mood>(Value(5)), Mood::Angry);  // an integer converts to the enum

    const Value levels = runtime::Box(std::vector<int64_t>{1, 2});
    EXPECT_EQ(levels.Type()->FullName(), "List<long>");
    EXPECT_TRUE(levels.As<runtime::ValueList>()[0].Is<int64_t>());
    // Unboxing converts element by element, so a list of longs can fill a vector of int. One
    // element that does not fit fails the whole conversion, as 300 does for uint8_t below.
    EXPECT_EQ(runtime::Unbox<std::vector<int>>(levels), (std::vector<int>{1, 2}));
    EXPECT_THROW(runtime::Unbox<std::vector<uint8_t>>(runtime::Box(std::vector<int>{300})), runtime::OverflowError);

    // A plain std::string cannot hold null, so null becomes an empty string. Use an optional where
    // the two must stay apart.
    EXPECT_EQ(runtime::Unbox<std::string>(Value()), "");
    EXPECT_EQ(runtime::Unbox<std::optional<std::string>>(Value()), std::nullopt);
    // Numbers are not turned into text on unboxing.
    EXPECT_THROW(runtime::Unbox<std::string>(Value(1)), runtime::InvalidCastError);

    Point point{1, 2};
    Value boxed = runtime::Box(point);
    boxed.AsInstance<Point>().x = 9;  // a structure is boxed as a copy
    EXPECT_EQ(point.x, 1);
    EXPECT_EQ(runtime::Unbox<Point>(boxed).x, 9);
}

}  // namespace
