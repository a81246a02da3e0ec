// The current culture defaults to the invariant one and switches for a scope.
#include "runtime/Culture.h"

#include "runtime/NumberFormat.h"

#include <gtest/gtest.h>

#include <thread>

using runtime::Culture;

namespace {

// Fields not set here keep their defaults, so these cultures differ from the invariant one only in
// name and decimal separator.
Culture Named(const char* name, const char* decimal) {
    Culture culture;
    culture.name = name;
    culture.decimalSeparator = decimal;
    return culture;
}

}  // namespace

TEST(Culture, DefaultsToInvariant) {
    // The invariant culture is the one with an empty name.
    EXPECT_EQ(Culture::Current().name, "");
    EXPECT_EQ(Culture::Current().decimalSeparator, ".");
    EXPECT_EQ(Culture::Invariant().shortDatePattern, "MM/dd/yyyy");
}

TEST(Culture, ScopedSwitchesNestAndRestore) {
    {
        const runtime::ScopedCulture outer(Named("de-DE", ","));
        EXPECT_EQ(runtime::ToString(1.5), "1,5");
        {
            const runtime::ScopedCulture inner(Named("x-test", "#"));
            EXPECT_EQ(runtime::ToString(1.5), "1#5");
        }
        EXPECT_EQ(Culture::Current().name, "de-DE");
        // A culture passed explicitly wins over the current one.
        EXPECT_EQ(runtime::ToString(1.5, "", Culture::Invariant()), "1.5");
    }
    EXPECT_EQ(Culture::Current().name, "");
    EXPECT_EQ(runtime::ToString(1.5), "1.5");
}

TEST(Culture, ReferencesFromCurrentStayValidAfterASwitch) {
    const Culture* seen = nullptr;
    {
        const runtime::ScopedCulture scoped(Named("de-DE", ","));
        // Keeps only the address. It is read again at the end, after 100 switches and the end of
        // the scope, so the object behind it must outlive both.
        seen = &Culture::Current();
        // Another thread reads the culture while this one switches it.
        std::thread reader([] {
            for (int i = 0; i < 1000; ++i) EXPECT_FALSE(Culture::Current().decimalSeparator.empty());
        });
        for (int i = 0; i < 100; ++i) Culture::SetCurrent(Named("x-other", ";"));
        // The reader is joined inside the scope, since destroying a joinable std::thread would
        // terminate the program.
        reader.join();
    }
    EXPECT_EQ(seen->name, "de-DE");
}
