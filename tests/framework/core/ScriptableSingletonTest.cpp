// Settings singletons: the asset named after the type read once from the resources folder,
// default values (with one warning) when it is missing or holds another type.
#include "framework/core/ScriptableSingleton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "engine/platform/DataFolders.h"
#include "runtime/Errors.h"
#include "runtime/TypeRegistry.h"

namespace coretest {

// Checks how a settings singleton is found, read, cached and refused, with one small class for
// each state its asset file can be in. The RUNTIME_TYPE blocks give the registry the names and
// fields that a load fills, and the fixture points the data folder at the checked-in assets before
// a test body runs. A test then calls Instance or DoesInstanceExist and looks at the object and
// the captured log. The instance is cached per type and the fixture does not clear that cache, so
// the tests that load settings use a type of their own; sharing one would make results depend on
// test order.
class CoreTestSettings : public ScriptableSingleton<CoreTestSettings> {
public:
    // These defaults differ from what the asset test expects (2.5, "from asset" and 3, 5, 8), so a
    // load that silently fell back to defaults would show.
    float speed = 1.0f;
    std::string label = "default";
    std::vector<int32_t> levels;
};

class CoreMissingSettings : public ScriptableSingleton<CoreMissingSettings> {
public:
    float speed = 1.0f;
};

// Its asset file holds a CoreTestSettings.
class CoreWrongTypeSettings : public ScriptableSingleton<CoreWrongTypeSettings> {
public:
    float speed = 1.0f;
};

// Its asset file holds the derived type below.
class CoreBaseSettings : public ScriptableSingleton<CoreBaseSettings> {
public:
    // The virtual destructor makes the class polymorphic, which the dynamic_cast in the
    // derived-type test needs in order to compile.
    virtual ~CoreBaseSettings() = default;
    float speed = 1.0f;
};
// Inherits the singleton functions of CoreBaseSettings instead of having its own, so both types
// share one file name and one instance.
class CoreDerivedSettings : public CoreBaseSettings {
public:
    int32_t extra = 0;
};

// Its asset file is not valid JSON.
class CoreDamagedSettings : public ScriptableSingleton<CoreDamagedSettings> {
public:
    float speed = 1.0f;
};

// Never registered with the type registry.
class CoreUnregisteredSettings : public ScriptableSingleton<CoreUnregisteredSettings> {};

}  // namespace coretest

RUNTIME_TYPE(coretest::CoreTestSettings, "CoreTest.CoreTestSettings") {
    type.Field("speed", &coretest::CoreTestSettings::speed);
    type.Field("label", &coretest::CoreTestSettings::label);
    type.Field("levels", &coretest::CoreTestSettings::levels);
}
RUNTIME_TYPE(coretest::CoreMissingSettings, "CoreTest.CoreMissingSettings") {
    type.Field("speed", &coretest::CoreMissingSettings::speed);
}
RUNTIME_TYPE(coretest::CoreWrongTypeSettings, "CoreTest.CoreWrongTypeSettings") {
    type.Field("speed", &coretest::CoreWrongTypeSettings::speed);
}
RUNTIME_TYPE(coretest::CoreBaseSettings, "CoreTest.CoreBaseSettings") {
    type.Field("speed", &coretest::CoreBaseSettings::speed);
}
RUNTIME_TYPE(coretest::CoreDerivedSettings, "CoreTest.CoreDerivedSettings") {
    // speed is registered on the base alone, so this link is what joins it to extra: the
    // derived-type test expects 4 and 11 from the same asset.
    type.Base<coretest::CoreBaseSettings>();
    type.Field("extra", &coretest::CoreDerivedSettings::extra);
}
RUNTIME_TYPE(coretest::CoreDamagedSettings, "CoreTest.CoreDamagedSettings") {
    type.Field("speed", &coretest::CoreDamagedSettings::speed);
}

namespace {

using coretest::CountExactly;
using engine::LogLevel;
using namespace coretest;

class ScriptableSingletonTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to happen before the first Instance call of a type, because that call does the
        // reading.
        engine::DataFolders::SetReadOnlyDataFolder(std::string(SNOWPAINT_SOURCE_DIR) + "/tests/framework/core/assets");
    }
    // The data folder is process-wide state, so it is put back for tests that run afterwards.
    void TearDown() override { engine::DataFolders::Reset(); }

    // Declared before the log, so development mode is switched on first and switched back last;
    // the warnings counted below depend on it.
    ScopedDevelopmentBuild development{true};
    engine::ScopedLogCapture log;
};

TEST_F(ScriptableSingletonTest, FileNameIsTheTypeNameWithoutNamespace) {
    EXPECT_EQ(CoreTestSettings::FileName(), "CoreTestSettings");
    // FileName comes from the template argument, which is the base even when it is called through
    // the derived class.
    EXPECT_EQ(CoreDerivedSettings::FileName(), "CoreBaseSettings");
}

TEST_F(ScriptableSingletonTest, AssetNamedAfterTheTypeIsLoadedOnceAndKept) {
    // Asked before Instance on purpose: a usable asset counts as an existing instance even though
    // nobody has fetched it yet.
    EXPECT_TRUE(CoreTestSettings::DoesInstanceExist());
    CoreTestSettings* settings = CoreTestSettings::Instance();
    ASSERT_NE(settings, nullptr);
    EXPECT_FLOAT_EQ(settings->speed, 2.5f);
    EXPECT_EQ(settings->label, "from asset");
    EXPECT_EQ(settings->levels, (std::vector<int32_t>{3, 5, 8}));

    settings->speed = 7.0f;  // the cached object itself is handed out again
    EXPECT_EQ(CoreTestSettings::Instance(), settings);
    EXPECT_FLOAT_EQ(CoreTestSettings::Instance()->speed, 7.0f);
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(ScriptableSingletonTest, MissingAssetGivesDefaultsAfterOneWarning) {
    // Must come before Instance. Afterwards the default object is cached and the answer turns to
    // true, as the last line of this test shows.
    EXPECT_FALSE(CoreMissingSettings::DoesInstanceExist());
    EXPECT_TRUE(log.Entries().empty());

    CoreMissingSettings* settings = CoreMissingSettings::Instance();
    ASSERT_NE(settings, nullptr);
    EXPECT_FLOAT_EQ(settings->speed, 1.0f);
    EXPECT_EQ(CoreMissingSettings::Instance(), settings);
    // Instance has run twice by now, so a count of 1 shows that the cached defaults are handed out
    // without a second warning.
    EXPECT_EQ(CountExactly(log, LogLevel::Warning, "No instance of CoreMissingSettings found, using default values"), 1);
    EXPECT_EQ(log.Entries().size(), 1u);
    EXPECT_TRUE(CoreMissingSettings::DoesInstanceExist());
}

TEST_F(ScriptableSingletonTest, AssetHoldingAnotherTypeIsNotUsed) {
    CoreWrongTypeSettings* settings = CoreWrongTypeSettings::Instance();
    // A registered but unrelated type in the file is treated like a missing file: the default 1.0
    // and the same warning, no exception.
    EXPECT_FLOAT_EQ(settings->speed, 1.0f);
    EXPECT_EQ(CountExactly(log, LogLevel::Warning, "No instance of CoreWrongTypeSettings found, using default values"), 1);
}

TEST_F(ScriptableSingletonTest, AssetHoldingADerivedTypeIsUsed) {
    CoreBaseSettings* settings = CoreBaseSettings::Instance();
    // Instance returns a base pointer; the cast shows that the object was really built as the type
    // held in the file, not cut down to the base.
    auto* derived = dynamic_cast<CoreDerivedSettings*>(settings);
    ASSERT_NE(derived, nullptr);
    EXPECT_FLOAT_EQ(derived->speed, 4.0f);
    EXPECT_EQ(derived->extra, 11);
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(ScriptableSingletonTest, DamagedAssetIsAFormatErrorAndNothingIsCached) {
    // Unreadable content is an exception, unlike a missing file or another type, which fall back
    // to defaults.
    EXPECT_THROW(CoreDamagedSettings::Instance(), runtime::FormatError);
    // The second throw shows that the failed load left nothing behind: a cached default object
    // would have made this return true.
    EXPECT_THROW(CoreDamagedSettings::DoesInstanceExist(), runtime::FormatError);
}

TEST_F(ScriptableSingletonTest, UnregisteredTypeIsRefused) {
    // No RUNTIME_TYPE block exists for this class, and that is refused outright instead of giving
    // defaults with a warning.
    EXPECT_THROW(CoreUnregisteredSettings::Instance(), runtime::NotSupportedError);
}

}  // namespace
