// Tests of runtime::Value: exact types, checked access, numeric conversion, equality, text.
#include "runtime/Value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>


namespace {

using runtime::Value;
using runtime::ValueKind;

// Checks the rules of Value as a box with an exact type. Is, As and equality go by the exact type
// and do not convert, while To converts between numeric types and throws when the result does not
// fit. Strings compare by content and lists by reference, and dictionary keys rely on the same
// equality together with Hash. The text checks pass floating-point numbers through a replaceable
// global hook.
TEST(ValueTest, KeepsTheExactTypeOfNumbers) {
    const Value i32 = 1;
    const Value i64 = int64_t{1};
    const Value f = 1.0f;
    const Value d = 1.0;
    const Value c = u'A';
    const Value u16 = uint16_t{65};
    EXPECT_EQ(i32.Kind(), ValueKind::Int32);
    EXPECT_EQ(i64.Kind(), ValueKind::Int64);
    EXPECT_TRUE(i32.Is<int32_t>());
    EXPECT_FALSE(i32.Is<int64_t>());
    EXPECT_FALSE(i64.Is<int32_t>());
    EXPECT_TRUE(f.Is<float>());
    EXPECT_FALSE(f.Is<double>());
    EXPECT_FALSE(d.Is<float>());
    EXPECT_TRUE(c.Is<char16_t>());
    EXPECT_FALSE(c.Is<uint16_t>());
    EXPECT_FALSE(u16.Is<char16_t>());
    // long long is the same 64-bit integer as int64_t
    EXPECT_TRUE(Value(5LL).Is<int64_t>());
    EXPECT_TRUE(Value(5LL).Is<long long>());
    // Equal numbers of different kinds are different values.
    EXPECT_FALSE(i32 == i64);
    EXPECT_FALSE(f == d);
    EXPECT_FALSE(c == u16);
}

TEST(ValueTest, CheckedAccessThrowsInvalidCastOnTheWrongExactType) {
    const Value v = 3;
    EXPECT_EQ(v.As<int32_t>(), 3);
    // As never converts, even where the number would fit. To is the call for that.
    EXPECT_THROW(v.As<int64_t>(), runtime::InvalidCastError);
    EXPECT_THROW(v.As<std::string>(), runtime::InvalidCastError);
    EXPECT_THROW(Value().As<int32_t>(), runtime::InvalidCastError);
    EXPECT_THROW(Value("x").As<runtime::ValueList>(), runtime::InvalidCastError);
}

TEST(ValueTest, NullComesFromNullPointersToo) {
    EXPECT_TRUE(Value().IsNull());
    EXPECT_TRUE(Value(static_cast<const char*>(nullptr)).IsNull());
    // An empty shared pointer makes a null Value, not a list Value that holds nothing, so IsNull
    // is the one check a caller needs.
    EXPECT_TRUE(Value(std::shared_ptr<runtime::ValueList>()).IsNull());
    EXPECT_FALSE(Value("").IsNull());
    EXPECT_TRUE(Value() == Value(nullptr));
    EXPECT_FALSE(Value() == Value(""));
}

TEST(ValueTest, ConvertsBetweenNumericTypesOrReportsOverflow) {
    EXPECT_EQ(Value(int64_t{200}).To<uint8_t>(), 200);
    EXPECT_THROW(Value(int64_t{256}).To<uint8_t>(), runtime::OverflowError);
    EXPECT_THROW(Value(-1).To<uint32_t>(), runtime::OverflowError);
    EXPECT_THROW(Value(-1).To<uint64_t>(), runtime::OverflowError);
    EXPECT_THROW(Value(std::numeric_limits<uint64_t>::max()).To<int64_t>(), runtime::OverflowError);
    EXPECT_EQ(Value(std::numeric_limits<uint64_t>::max()).To<uint64_t>(), std::numeric_limits<uint64_t>::max());
    EXPECT_EQ(Value(int64_t{std::numeric_limits<int32_t>::min()}).To<int32_t>(), std::numeric_limits<int32_t>::min());
    // The sum is made in 64 bits before boxing, so it reaches 2147483648 without overflowing and
    // only To can fail.
    EXPECT_THROW(Value(int64_t{std::numeric_limits<int32_t>::max()} + 1).To<int32_t>(), runtime::OverflowError);
    EXPECT_EQ(Value(3).To<double>(), 3.0);
    EXPECT_EQ(Value(2.5f).To<double>(), 2.5);
    // Losing precision is not an error: the double 0.1 becomes the nearest float.
    EXPECT_EQ(Value(0.1).To<float>(), 0.1f);
    EXPECT_EQ(Value(u'A').To<int32_t>(), 65);
    EXPECT_EQ(Value(65).To<char16_t>(), u'A');
    EXPECT_THROW(Value(70000).To<char16_t>(), runtime::OverflowError);
    // To converts numbers only. Text is not parsed, and null does not become 0.
    EXPECT_THROW(Value("1").To<int32_t>(), runtime::InvalidCastError);
    EXPECT_THROW(Value().To<int32_t>(), runtime::InvalidCastError);
}

TEST(ValueTest, FractionsRoundHalfToEvenAndOutOfRangeFloatsOverflow) {
    struct Case {
        double input;
        int32_t expected;
    };
    // A tie goes to the even neighbour, so 2.5 gives 2 but 3.5 gives 4. Other fractions go to the
    // nearest integer, as -0.6 does to -1.
    for (const Case& c : {Case{2.5, 2}, Case{3.5, 4}, Case{-2.5, -2}, Case{1.4999, 1}, Case{-0.6, -1}}) {
        EXPECT_EQ(Value(c.input).To<int32_t>(), c.expected) << c.input;
    }
    // The range applies to the rounded number. 2147483647.4 rounds down to the int maximum and
    // fits, while 2147483647.5 is a tie that goes to the even 2147483648 and overflows. The lower
    // end works alike: -2147483648.6 rounds to -2147483649.
    EXPECT_EQ(Value(2147483647.4).To<int32_t>(), 2147483647);
    EXPECT_THROW(Value(2147483647.5).To<int32_t>(), runtime::OverflowError);
    EXPECT_EQ(Value(-2147483648.4).To<int32_t>(), std::numeric_limits<int32_t>::min());
    EXPECT_THROW(Value(-2147483648.6).To<int32_t>(), runtime::OverflowError);
    EXPECT_THROW(Value(std::nan("")).To<int64_t>(), runtime::OverflowError);
    EXPECT_THROW(Value(INFINITY).To<int64_t>(), runtime::OverflowError);
    // This is 2 to the power of 64, one above the largest uint64_t, and a double holds it exactly.
    EXPECT_THROW(Value(18446744073709551616.0).To<uint64_t>(), runtime::OverflowError);
    // A negative input is not refused as such: -0.6 rounds to -1 and overflows, while -0.4 rounds
    // to 0 and fits.
    EXPECT_THROW(Value(-0.6).To<uint8_t>(), runtime::OverflowError);
    EXPECT_EQ(Value(-0.4).To<uint8_t>(), 0);
}

TEST(ValueTest, StringsCompareByContentCollectionsByReference) {
    EXPECT_TRUE(Value("snow") == Value(std::string("snow")));
    EXPECT_FALSE(Value("snow") == Value("Snow"));

    Value list = Value::NewList(nullptr, {Value(1)});
    Value sameList = list;
    Value otherList = Value::NewList(nullptr, {Value(1)});
    EXPECT_TRUE(list == sameList);
    // Both lists hold the single number 1, so only their identity can make them differ.
    EXPECT_FALSE(list == otherList);
    // A copy of the Value refers to the same list.
    sameList.As<runtime::ValueList>().Add(Value(2));
    EXPECT_EQ(list.As<runtime::ValueList>().Count(), 2);
}

TEST(ValueTest, DictionaryKeysUseValueEquality) {
    Value d = Value::NewDictionary(nullptr);
    auto& items = d.As<runtime::ValueDictionary>().Items();
    items.Set(Value("a"), Value(1));
    items.Set(Value(1), Value("int one"));
    items.Set(Value(int64_t{1}), Value("long one"));
    items.Set(Value(std::string("a")), Value(2));
    // Four calls leave three entries: the second "a" replaces the value 1 with 2, while the int 1
    // and the long 1 are separate keys.
    EXPECT_EQ(items.Count(), 3);
    EXPECT_EQ(items.Get(Value("a")), Value(2));
    EXPECT_EQ(items.Get(Value(1)).As<std::string>(), "int one");
    EXPECT_EQ(items.Get(Value(int64_t{1})).As<std::string>(), "long one");
    // Equal values hash equally, including the two zeros and NaN.
    EXPECT_EQ(Value(0.0).Hash(), Value(-0.0).Hash());
    // Unlike plain C++ doubles, a NaN Value equals itself; otherwise a NaN key could never be
    // found again.
    EXPECT_TRUE(Value(std::nan("")) == Value(std::nan("")));
}

TEST(ValueTest, ToStringOfSimpleKinds) {
    EXPECT_EQ(Value().ToString(), "");
    EXPECT_EQ(Value(true).ToString(), "True");
    EXPECT_EQ(Value(false).ToString(), "False");
    EXPECT_EQ(Value(-42).ToString(), "-42");
    // int8_t and uint8_t are usually character types in C++, so they must be printed as numbers
    // and not as characters.
    EXPECT_EQ(Value(int8_t{-5}).ToString(), "-5");
    EXPECT_EQ(Value(uint8_t{200}).ToString(), "200");
    EXPECT_EQ(Value(std::numeric_limits<uint64_t>::max()).ToString(), "18446744073709551615");
    // A float must give its own short text. Widened to double first, it would show digits such as
    // 0.10000000149.
    EXPECT_EQ(Value(0.1f).ToString(), "0.1");
    EXPECT_EQ(Value(0.1).ToString(), "0.1");
    EXPECT_EQ(Value(1.0).ToString(), "1");
    EXPECT_EQ(Value(std::numeric_limits<double>::infinity()).ToString(), "Infinity");
    // A char16_t becomes UTF-8 text, which takes two bytes for this letter.
    EXPECT_EQ(Value(u'\u00e9').ToString(), "\xc3\xa9");
    EXPECT_EQ(Value("text").ToString(), "text");
}

TEST(ValueTest, FloatTextGoesThroughTheFormattingHook) {
    // The hook is global, so it is saved here and put back before the checks. The last line proves
    // that the normal text has returned.
    auto saved = runtime::ValueFormatting::Double;
    runtime::ValueFormatting::Double = [](double) { return std::string("hooked"); };
    const std::string text = Value(2.0).ToString();
    runtime::ValueFormatting::Double = saved;
    EXPECT_EQ(text, "hooked");
    EXPECT_EQ(Value(2.0).ToString(), "2");
}

}  // namespace
