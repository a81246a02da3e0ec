// Error kinds carry their kind and the parameter name callers report.
#include "runtime/Errors.h"

#include <gtest/gtest.h>

TEST(Errors, ArgumentNullNamesTheParameter) {
    runtime::ArgumentNullError error("key");
    EXPECT_EQ(error.Kind(), runtime::ErrorKind::ArgumentNull);
    EXPECT_EQ(error.ParamName(), "key");
    EXPECT_NE(error.Message().find("key"), std::string::npos);
}

TEST(Errors, KindsAreCaughtThroughTheBase) {
    try {
        throw runtime::KeyNotFoundError();
    } catch (const runtime::Error& error) {
        EXPECT_EQ(error.Kind(), runtime::ErrorKind::KeyNotFound);
    }
}
