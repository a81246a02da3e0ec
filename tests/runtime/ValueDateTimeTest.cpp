// Tests of DateTime and Guid values boxed in a runtime::Value and held in registered fields.
#include "runtime/Value.h"

#include <gtest/gtest.h>

#include "runtime/DateTime.h"
#include "runtime/Guid.h"
#include "runtime/TypeRegistry.h"

namespace {

// Checks that DateTime and Guid are kinds of their own inside a Value, with exact types, equality
// and zero defaults. A small registered structure carries a DateTime through FieldInfo, so the
// same rules are tested on writing to a field and on reading it back.
struct Stamp {
    runtime::DateTime when;
};

}  // namespace

// The registry knows the type by the name given here, not by its C++ scope, which is an unnamed
// namespace.
RUNTIME_TYPE(Stamp, "Fixtures.Stamp") {
    type.Field("when", &Stamp::when);
}

namespace {

using runtime::Value;
using runtime::ValueKind;

TEST(ValueTest, DateTimeAndGuidKeepTheirKindAndValue) {
    const runtime::DateTime when(2024, 1, 31, 12, 34, 56, runtime::DateTimeKind::Utc);
    const Value a = when;
    EXPECT_EQ(a.Kind(), ValueKind::DateTime);
    EXPECT_TRUE(a.Is<runtime::DateTime>());
    EXPECT_EQ(a.As<runtime::DateTime>().Ticks(), when.Ticks());
    // The second DateTime is rebuilt from the ticks alone, without passing the Utc kind, and is
    // still equal. A difference of one tick is enough to make two values unequal.
    EXPECT_TRUE(a == Value(runtime::DateTime(when.Ticks())));
    EXPECT_FALSE(a == Value(runtime::DateTime(when.Ticks() + 1)));
    EXPECT_EQ(a.Type(), runtime::TypeOf<runtime::DateTime>());

    const runtime::Guid id = runtime::Guid::NewGuid();
    const Value g = id;
    EXPECT_EQ(g.Kind(), ValueKind::Guid);
    EXPECT_TRUE(g == Value(id));
    EXPECT_FALSE(g == Value(runtime::Guid()));
    EXPECT_EQ(g.ToString(), id.ToString());
    EXPECT_THROW(g.As<runtime::DateTime>(), runtime::InvalidCastError);
}

TEST(ValueTest, DateTimeAndGuidTypesHaveZeroDefaults) {
    const Value zero = runtime::TypeOf<runtime::DateTime>()->DefaultValue();
    ASSERT_TRUE(zero.Is<runtime::DateTime>());
    EXPECT_EQ(zero.As<runtime::DateTime>().Ticks(), 0);
    EXPECT_TRUE(runtime::TypeOf<runtime::Guid>()->CreateInstance() == Value(runtime::Guid()));
}

TEST(ValueTest, DateTimeFieldsReadAndWriteAsDateTimeValues) {
    const runtime::FieldInfo* when = runtime::TypeOf<Stamp>()->FindField("when");
    EXPECT_EQ(when->FieldType(), runtime::TypeOf<runtime::DateTime>());
    EXPECT_EQ(runtime::TypeRegistry::Instance().Find("DateTime"), runtime::TypeOf<runtime::DateTime>());
    Value stamp = runtime::TypeOf<Stamp>()->CreateInstance();
    when->SetValue(stamp, Value(runtime::DateTime(12345)));
    EXPECT_EQ(stamp.AsInstance<Stamp>().when.Ticks(), 12345);
    EXPECT_EQ(when->GetValue(stamp).Type(), runtime::TypeOf<runtime::DateTime>());
    // An int is not taken as a tick count, although DateTime can be built from one.
    EXPECT_THROW(when->SetValue(stamp, Value(1)), runtime::InvalidCastError);
}

}  // namespace
