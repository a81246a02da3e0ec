// Which values cross the Java bridge, how they match parameters, and how they box.

#include <gtest/gtest.h>

#include "engine/java/JavaProxy.h"
#include "engine/java/JavaValues.h"
#include "runtime/TypeRegistry.h"

namespace {

using engine::JavaType;
using runtime::Value;

// Pins down the mapping between runtime values and Java types: which values have a Java type,
// which parameters they fit, and how string arrays and proxies box and unbox. Matching builds on
// the type of the value, with null as the special case that fits references only. The tests call
// the free functions directly and need no host or plugin. The empty proxy class here merely
// supplies an object to box.
class NoOverloads : public engine::JavaProxy {
public:
    NoOverloads() : engine::JavaProxy("test.INothing") {}
};

TEST(JavaValues, CarriedKinds) {
    struct Case {
        const char* what;
        Value value;
        JavaType expected;
    };
    const std::vector<Case> cases = {
        {"null", Value(), JavaType::Null},
        {"bool", Value(true), JavaType::Bool},
        {"int", Value(int32_t{7}), JavaType::Int},
        {"long", Value(int64_t{7}), JavaType::Long},
        {"string", Value("text"), JavaType::String},
        {"string array", engine::BoxStringArray({"a", "b"}), JavaType::StringArray},
        {"empty string array", engine::BoxStringArray({}), JavaType::StringArray},
        {"proxy", engine::BoxProxy(std::make_shared<NoOverloads>()), JavaType::Proxy},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::JavaTypeOf(c.value), c.expected) << c.what;
}

TEST(JavaValues, RefusedKinds) {
    // Being representable is not enough: int16_t and uint32_t are refused although their values
    // would fit an int or a long. A list of strings is refused where an array of strings would
    // pass.
    const std::vector<Value> refused = {
        Value(1.5f),
        Value(2.0),
        Value(int16_t{3}),
        Value(uint32_t{3}),
        Value(char16_t{'x'}),
        Value::NewList(nullptr, {Value("a")}),
        Value::NewArray(runtime::TypeOf<runtime::Array<int32_t>>(), {Value(int32_t{1})}),
        Value::NewArray(nullptr, {Value("a"), Value(int32_t{1})}),
    };
    for (const Value& value : refused) {
        EXPECT_THROW(engine::JavaTypeOf(value), runtime::ArgumentError) << value.ToString();
        // The valid string comes first, so CheckArguments must go on to the second entry to find
        // the bad one.
        EXPECT_THROW(engine::CheckArguments({Value("ok"), value}), runtime::ArgumentError);
    }
}

TEST(JavaValues, UntypedArrayOfStringsAndNullsIsAStringArray) {
    // With no element type given, the contents decide. Nulls do not spoil a string array, whereas
    // the int in the refused table does.
    Value array = Value::NewArray(nullptr, {Value("a"), Value(), Value("c")});
    EXPECT_EQ(engine::JavaTypeOf(array), JavaType::StringArray);
    // The null element turns into an empty string, so unboxing loses that difference.
    EXPECT_EQ(engine::UnboxStringArray(array), (std::vector<std::string>{"a", "", "c"}));
}

TEST(JavaValues, NullFitsOnlyReferenceParameters) {
    EXPECT_TRUE(engine::FitsParameter(JavaType::String, Value()));
    EXPECT_TRUE(engine::FitsParameter(JavaType::StringArray, Value()));
    EXPECT_TRUE(engine::FitsParameter(JavaType::Proxy, Value()));
    EXPECT_FALSE(engine::FitsParameter(JavaType::Bool, Value()));
    EXPECT_FALSE(engine::FitsParameter(JavaType::Int, Value()));
    EXPECT_FALSE(engine::FitsParameter(JavaType::Long, Value()));
}

TEST(JavaValues, IntAndLongDoNotStandInForEachOther) {
    // There is no widening, not even from int to long, so overloads on the two stay distinct.
    EXPECT_FALSE(engine::FitsParameter(JavaType::Long, Value(int32_t{1})));
    EXPECT_FALSE(engine::FitsParameter(JavaType::Int, Value(int64_t{1})));
    // The counts must agree in both directions: one argument too few fails, and so does one too
    // many.
    EXPECT_FALSE(engine::FitsParameters({JavaType::Int}, {}));
    EXPECT_FALSE(engine::FitsParameters({}, {Value(int32_t{1})}));
}

TEST(JavaValues, ProxyRoundTripKeepsTheSameObject) {
    auto proxy = std::make_shared<NoOverloads>();
    Value boxed = engine::BoxProxy(proxy);
    // Compares addresses, so a copy of the proxy would fail.
    EXPECT_EQ(engine::UnboxProxy(boxed).get(), proxy.get());
    EXPECT_EQ(engine::UnboxProxy(Value()), nullptr);
    // A null proxy becomes a null value, not a box around nothing, which mirrors the unboxing of
    // null above.
    EXPECT_TRUE(engine::BoxProxy(nullptr).IsNull());
    EXPECT_THROW(engine::UnboxProxy(Value("not a proxy")), runtime::InvalidCastError);
}

TEST(JavaValues, DescribesCallsForMessages) {
    EXPECT_EQ(engine::DescribeParameters({JavaType::String, JavaType::Int}), "(string, int)");
    // Arguments are described by type, not content: true prints as bool. Null has no more exact
    // type and prints as itself.
    EXPECT_EQ(engine::DescribeArguments({Value(), Value(true), engine::BoxStringArray({})}), "(null, bool, string[])");
}

}  // namespace
