// The reflection operations build tools use on settings objects: methods, properties and
// private constants by name, through the type's bases, and calls with boxed arguments.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BuildSettingsFixture.h"
#include "framework/core/buildsettings/AndroidBuildSettings.h"
#include "framework/core/buildsettings/AndroidSettingUtils.h"
#include "framework/core/buildsettings/GradleBuldSettings.h"
#include "runtime/Errors.h"
#include "runtime/TypeRegistry.h"

namespace buildsettingstest {

// A module's settings as the games-service and analytics modules declare theirs: a private
// packed constant, read by tools through a static property of a derived type.
class ModuleSettingsBase {
public:
    virtual ~ModuleSettingsBase() = default;
    AndroidBuildSettings androidSettings;
    int hiddenCount = 0;

private:
    // The tab between the two entries is the separator SplitString cuts on. The spaces and colons
    // inside an entry survive, so this text must come back as exactly two strings.
    static inline const std::string DEPENDENCIES_GRADLE_ELEMENTS = "compile 'a:one:1'\tcompile 'a:two:2'";
    // The registration block further down reads the private constant from outside the class, so it
    // depends on the access this line grants.
    RUNTIME_REFLECTABLE(ModuleSettingsBase);
};

// Declares no constant of its own, so finding DEPENDENCIES_GRADLE_ELEMENTS through this type
// proves that the lookup walks up to the base.
class ModuleSettings : public ModuleSettingsBase {
public:
    int Twice(int value) const { return 2 * value; }
};

}  // namespace buildsettingstest

RUNTIME_TYPE(buildsettingstest::ModuleSettingsBase, "BuildSettingsTest.ModuleSettingsBase") {
    using buildsettingstest::ModuleSettingsBase;
    type.Field("androidSettings", &ModuleSettingsBase::androidSettings);
    // The field is public in C++ but registered as private. That leaves being an instance field as
    // the one thing that sets it apart from the private constant below.
    type.Field("hiddenCount", &ModuleSettingsBase::hiddenCount).Private();
    // The private mark matters: HasConstant answers for private constants and passes over public
    // ones, as the UNICODE_FORMAT check shows.
    type.Constant("DEPENDENCIES_GRADLE_ELEMENTS", ModuleSettingsBase::DEPENDENCIES_GRADLE_ELEMENTS).Private();
}
RUNTIME_TYPE(buildsettingstest::ModuleSettings, "BuildSettingsTest.ModuleSettings") {
    // Links the two registrations. Without it the inherited constant could not be reached from a
    // ModuleSettings value.
    type.Base<buildsettingstest::ModuleSettingsBase>();
    type.Method("Twice", &buildsettingstest::ModuleSettings::Twice);
}

namespace buildsettingstest {
namespace {

using runtime::TypeOf;
using runtime::Value;

using SettingReflectionTest = AssetFolderTest;

TEST_F(SettingReflectionTest, FindsMembersByNameOnTheTypeAndItsBases) {
    const Value module = TypeOf<ModuleSettings>()->CreateInstance();
    EXPECT_TRUE(AndroidSettingUtils::HasMethod(module, "Twice"));
    // Names match by exact case, so a change of one letter finds nothing.
    EXPECT_FALSE(AndroidSettingUtils::HasMethod(module, "twice"));

    // A private constant of the base is found; a private instance field is no constant.
    ASSERT_TRUE(AndroidSettingUtils::HasConstant(module, "DEPENDENCIES_GRADLE_ELEMENTS"));
    // GetValue takes no target here, because a constant belongs to the type and not to the
    // instance it was looked up through.
    const Value packed = AndroidSettingUtils::GetConstant(module, "DEPENDENCIES_GRADLE_ELEMENTS")->GetValue();
    EXPECT_EQ(AndroidSettingUtils::SplitString(packed.As<std::string>()),
              (std::vector<std::string>{"compile 'a:one:1'", "compile 'a:two:2'"}));
    EXPECT_FALSE(AndroidSettingUtils::HasConstant(module, "hiddenCount"));
    // A public constant is not what tools look for.
    const Value entry = TypeOf<AndroidManifestElement>()->CreateInstance();
    EXPECT_FALSE(AndroidSettingUtils::HasConstant(entry, "UNICODE_FORMAT"));
    EXPECT_TRUE(AndroidSettingUtils::HasProperty(entry, "Content"));
    EXPECT_FALSE(AndroidSettingUtils::HasProperty(entry, "content"));  // a field, not a property

    // Nothing is found on a null target or a value of a type without members.
    for (const Value& target : {Value(), Value(3), Value(std::string("text"))}) {
        EXPECT_FALSE(AndroidSettingUtils::HasMethod(target, "Twice"));
        EXPECT_FALSE(AndroidSettingUtils::HasProperty(target, "Content"));
        EXPECT_FALSE(AndroidSettingUtils::HasConstant(target, "DEPENDENCIES_GRADLE_ELEMENTS"));
    }
}

TEST_F(SettingReflectionTest, TheFrameworkSettingsAnswerByName) {
    const Value framework = TypeOf<GradleBuldSettings>()->CreateInstance();
    // Asserted first, since the next statement dereferences the result of GetConstant.
    ASSERT_TRUE(AndroidSettingUtils::HasConstant(framework, "DEPENDENCIES_GRADLE_ELEMENTS"));
    EXPECT_EQ(AndroidSettingUtils::SplitString(
                  AndroidSettingUtils::GetConstant(framework, "DEPENDENCIES_GRADLE_ELEMENTS")->GetValue().As<std::string>()),
              GradleBuldSettings::DependenciesGradleElements());

    // The property is static, so its value is read below without passing the framework instance.
    const runtime::PropertyInfo* dependencies = AndroidSettingUtils::GetProperty(framework, "DependenciesGradleElements");
    ASSERT_NE(dependencies, nullptr);
    // The count is pinned: adding or removing a packed dependency means changing this number too.
    EXPECT_EQ(runtime::Unbox<std::vector<std::string>>(dependencies->GetValue()).size(), 5u);

    // The enum argument is boxed from its number, so this check also ties the value 4 to the
    // custom build script tag.
    const Value tag = AndroidSettingUtils::CallMethod(
        framework, "GetTagByType", {TypeOf<AndroidGradleTagType>()->EnumValueOf(4)});
    EXPECT_EQ(tag.As<std::string>(), "**CUSTOMBUILDSCRIPTDEPENDENCIES**");
    EXPECT_TRUE(AndroidSettingUtils::HasMethod(framework, "Files"));  // a static method counts
}

TEST_F(SettingReflectionTest, CallMethodInvokesWithBoxedArgumentsOrLogsAMissingMethod) {
    Value settings = TypeOf<AndroidBuildSettings>()->CreateInstance();
    // The list is created with string as its element type, so it arrives as a typed list of
    // strings and not as a list of loose values.
    const Value lines = Value::NewList(runtime::TypeRegistry::Instance().ListOf(TypeOf<std::string>()),
                                       {Value(std::string("compile 'a:b:1'")), Value(std::string("compile 'c:d:2'"))});
    // A method that returns nothing yields a null Value, the same result as a missing method. The
    // empty log checked further down is what tells the two apart.
    EXPECT_TRUE(AndroidSettingUtils::CallMethod(settings, "AddGradleElements",
                                                {TypeOf<AndroidGradleTagType>()->EnumValueOf(1), lines})
                    .IsNull());
    // Reads the elements back from the same boxed object, which shows that the call changed that
    // instance and not a copy of it.
    const runtime::Array<AndroidGradleElement> added = settings.AsInstance<AndroidBuildSettings>().AndroidGradleElements();
    ASSERT_EQ(added.size(), 2u);
    EXPECT_EQ(added[1].additionalText, "compile 'c:d:2'");
    // The number 1 passed above has to arrive as Repositories on each added element.
    EXPECT_EQ(added[1].type, AndroidGradleTagType::Repositories);

    const Value module = TypeOf<ModuleSettings>()->CreateInstance();
    EXPECT_EQ(AndroidSettingUtils::CallMethod(module, "Twice", {Value(21)}).As<int32_t>(), 42);
    // A method that is found but given too few arguments throws. Only a failed lookup is logged
    // and answered with null.
    EXPECT_THROW(AndroidSettingUtils::CallMethod(module, "Twice", {}), runtime::ArgumentError);

    // Must stay ahead of the two failing lookups below: it shows that the successful calls, and
    // the one that threw, logged no error.
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_TRUE(AndroidSettingUtils::CallMethod(module, "Fetch", {}).IsNull());
    // A null target takes the same path as an unknown name, with a logged error and a null result
    // instead of an exception.
    EXPECT_TRUE(AndroidSettingUtils::CallMethod(Value(), "Twice", {}).IsNull());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Couldn't found method Fetch"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Couldn't found method Twice"));
}

}  // namespace
}  // namespace buildsettingstest
