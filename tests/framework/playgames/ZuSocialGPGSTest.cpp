// The games service as the social platform: activation, server codes, permissions, sign-in
// and the player record, the settings asset and what is not supported.
#include "framework/playgames/ZuSocialGPGS.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>
#include <thread>

#include "PlayGamesTestSupport.h"
#include "engine/java/JavaValues.h"
#include "engine/social/Social.h"
#include "framework/playgames/ZuGPGSSettings.h"
#include "framework/playgames/ZuLocalUserGPGS.h"
#include "framework/playgames/ZuNativeUserProfile.h"
#include "runtime/Errors.h"

namespace {

using playgamestest::kLocalUser;
using playgamestest::kSocial;
using playgamestest::PlayGamesTest;
using runtime::Value;

using ZuSocialGPGSTest = PlayGamesTest;

// Sets the asset's web client id for one scope.
class ScopedWebClientId {
public:
    // The old id is copied in the initializer list, before the body overwrites the shared settings
    // object, so the destructor has the true earlier value to put back. Scopes may nest, since
    // blocks end in reverse order.
    explicit ScopedWebClientId(std::string id) : previous(ZuGPGSSettings::Instance()->webClientId) {
        ZuGPGSSettings::Instance()->webClientId = std::move(id);
    }
    // This also runs when an ASSERT leaves the test early, so a changed id does not reach later
    // tests in the same process.
    ~ScopedWebClientId() { ZuGPGSSettings::Instance()->webClientId = previous; }

private:
    std::string previous;
};

// No scope sets a client id here. The plugin must then get a Java null and not a string, and the
// flag for server codes stays off.
TEST_F(ZuSocialGPGSTest, ActivateWithoutClientIdPassesNullRegistersAndLogs) {
    ZuSocialGPGS& social = ZuSocialGPGS::Activate();

    const auto init = plugin->LastCall("ZuSocialGPGSInit");
    EXPECT_EQ(init.className, "com.zucore.ZuSocialGPGS.ZuSocialGPGS");
    ASSERT_EQ(init.args.size(), 1u);
    EXPECT_TRUE(init.IsNullAt(0));
    EXPECT_EQ(engine::social::Social::Active().get(), &social);
    EXPECT_FALSE(social.IsRequestAuthCode());
    // The record still holds the init call. Clearing it first makes the empty list below prove
    // that GetServerAuthCode answered by itself, without a plugin call.
    plugin->ClearCalls();
    EXPECT_EQ(social.GetServerAuthCode(), "");
    EXPECT_TRUE(plugin->Calls().empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Activate social for Android"));
}

TEST_F(ZuSocialGPGSTest, ActivateWithClientIdPassesItAndAsksForTheServerCode) {
    // The id has to be in place before Activate, because activation is when it is read. It then
    // decides both the init argument and whether codes are requested.
    ScopedWebClientId id("1234-web.example");
    plugin->Answer(kSocial, "ZuSocialGPGSGetServerAuthCode", Value("code-77"));
    ZuSocialGPGS& social = ZuSocialGPGS::Activate();
    EXPECT_EQ(plugin->LastCall("ZuSocialGPGSInit").StringAt(0), "1234-web.example");
    EXPECT_TRUE(social.IsRequestAuthCode());
    EXPECT_EQ(social.GetServerAuthCode(), "code-77");
    EXPECT_EQ(plugin->LastCall("ZuSocialGPGSGetServerAuthCode").args.size(), 0u);
}

// The inner block ends before the second activation, so the destructor has already put the old id
// back. The recorded init calls are therefore "first" and then null, and the flag on the shared
// instance must go back to false as well.
TEST_F(ZuSocialGPGSTest, ActivatingTwiceReadsTheSettingAgainAndInitialisesAgain) {
    {
        ScopedWebClientId id("first");
        ZuSocialGPGS::Activate();
    }
    ZuSocialGPGS::Activate();
    const auto inits = plugin->CallsTo("ZuSocialGPGSInit");
    ASSERT_EQ(inits.size(), 2u);
    EXPECT_EQ(inits[0].StringAt(0), "first");
    EXPECT_TRUE(inits[1].IsNullAt(0));
    EXPECT_FALSE(ZuSocialGPGS::Instance().IsRequestAuthCode());
}

// The enumerators are sent by value: Profile is 0, DriveAppFolder 1 and GamesLite 2. Renumbering
// them would change what the Java side receives. Two checks give two recorded calls, so no result
// is kept between them.
TEST_F(ZuSocialGPGSTest, PermissionsTravelAsIntegersAndAreAskedEveryTime) {
    plugin->Answer(kSocial, "ZuSocialGPGSHasPermission", true);
    ZuSocialGPGS& social = ZuSocialGPGS::Instance();
    EXPECT_TRUE(social.HasPermission(ZuGooglePermission::DriveAppFolder));
    EXPECT_TRUE(social.HasPermission(ZuGooglePermission::GamesLite));
    const auto calls = plugin->CallsTo("ZuSocialGPGSHasPermission");
    ASSERT_EQ(calls.size(), 2u);
    // Java tells overloads apart by parameter types, so the argument's type is pinned as well as
    // its value.
    EXPECT_EQ(engine::JavaTypeOf(calls[0].args[0]), engine::JavaType::Int);
    EXPECT_EQ(calls[0].IntAt(0), 1);
    EXPECT_EQ(calls[1].IntAt(0), 2);

    // An optional tells three states apart: no answer yet, refused and granted. The comparison
    // with true below also fails if the callback never ran.
    std::optional<bool> granted;
    social.RequestPermission(ZuGooglePermission::Profile, runtime::Action<bool>([&](bool ok) { granted = ok; }));
    const auto request = plugin->LastCall("ZuSocialGPGSRequestPermission");
    EXPECT_EQ(request.IntAt(0), 0);
    // The 1 is the callback's place in the argument list, after the permission at 0. Authenticate
    // takes nothing but a callback, so the sign-in tests pass 0.
    AnswerLast("ZuSocialGPGSRequestPermission", 1, {Value(true)});
    EXPECT_EQ(granted, true);
}

TEST_F(ZuSocialGPGSTest, SignOutIsOneCallWithoutArguments) {
    ZuSocialGPGS::Instance().SignOut();
    EXPECT_EQ(plugin->LastCall("ZuSocialGPGSSignOut").args.size(), 0u);
}

// Sign-in takes two steps. Authenticate makes one plugin call and returns; when the plugin answers
// true, the record is fetched and stored on that same thread, and only then does the caller's
// action run.
TEST_F(ZuSocialGPGSTest, SignInReadsThePlayerRecordOnThePluginThreadThenAnswers) {
    // The record has both "name" and "displayName", and userName() must give the second one. The
    // "extra" number matches no field of the profile and must not spoil the rest.
    plugin->Answer(kLocalUser, "ZuLocalUserGPGSGetCurrentPlayerJSON",
                   Value(R"({"id":"p1","name":"n","displayName":"Player One","title":"t","extra":5})"));
    std::optional<bool> answer;
    std::thread::id answeredOn;
    std::string nameAtAnswer;
    ZuLocalUserGPGS& user = ZuLocalUserGPGS::Instance();
    user.Authenticate(runtime::Action<bool>([&](bool ok) {
        answer = ok;
        answeredOn = std::this_thread::get_id();
        // Reading the name inside the action proves the order: it can only be "Player One" here if
        // the profile was filled before the caller heard.
        nameAtAnswer = user.userName();
    }));
    const auto call = plugin->LastCall("ZuLocalUserGPGSAuthenticate");
    EXPECT_EQ(call.className, "com.zucore.ZuSocialGPGS.ZuLocalUserGPGS");
    EXPECT_FALSE(answer.has_value());

    AnswerLast("ZuLocalUserGPGSAuthenticate", 0, {Value(true)});
    EXPECT_EQ(answer, true);
    // The action runs on the plugin's thread, so code passed to Authenticate must not count on
    // being on the thread that asked.
    EXPECT_EQ(answeredOn, plugin->PluginThreadId());
    EXPECT_EQ(nameAtAnswer, "Player One");
    EXPECT_EQ(user.id(), "p1");
    EXPECT_EQ(user.userName(), "Player One");
    EXPECT_EQ(plugin->LastCall("ZuLocalUserGPGSGetCurrentPlayerJSON").thread, plugin->PluginThreadId());
}

// A record nested deeper than the reader goes.
const std::string kDeepRecord = "{\"id\":" + std::string(2000, '[');

// One player-record answer and what the profile holds after a successful sign-in.
struct RecordCase {
    // This becomes the end of the test's name, so it must be unique in the list and hold only
    // letters, digits or underscores.
    const char* name;
    const char* json;
    const char* id;        // expected afterwards
    const char* userName;
};

// Adding the parameter interface to the shared fixture makes each case a separate test with its
// own fixture object.
class PlayerRecordTest : public PlayGamesTest, public ::testing::WithParamInterface<RecordCase> {};

// The first sign-in plants a known profile and the second one gets the case's record. A record
// that can't be read must leave both fields as they were, yet the sign-in itself still counts as
// successful.
TEST_P(PlayerRecordTest, AnUnreadableRecordKeepsTheProfileAndStillAnswersTrue) {
    const RecordCase& c = GetParam();
    ZuLocalUserGPGS& user = ZuLocalUserGPGS::Instance();
    plugin->Answer(kLocalUser, "ZuLocalUserGPGSGetCurrentPlayerJSON", Value(R"({"id":"old","displayName":"Old"})"));
    // Only the profile matters in this round, so the action is null. The plugin's answer has to
    // pass through without one.
    user.Authenticate(runtime::Action<bool>(nullptr));
    AnswerLast("ZuLocalUserGPGSAuthenticate", 0, {Value(true)});
    // This stops the test if the starting profile is not there, as the later "old" expectations
    // would mean nothing.
    ASSERT_EQ(user.id(), "old");

    plugin->Answer(kLocalUser, "ZuLocalUserGPGSGetCurrentPlayerJSON", Value(c.json));
    std::optional<bool> answer;
    user.Authenticate(runtime::Action<bool>([&](bool ok) { answer = ok; }));
    AnswerLast("ZuLocalUserGPGSAuthenticate", 0, {Value(true)});
    EXPECT_EQ(answer, true);
    EXPECT_EQ(user.id(), c.id);
    EXPECT_EQ(user.userName(), c.userName);
}

// "Truncated" has a complete id "x" before it breaks off, yet "old" stays, so no field is stored
// until the whole text has parsed. A record that does parse replaces the profile: "Partial" clears
// the user name, and in "WrongTypes" the number 7 gives an empty id while "Ann" is still taken.
// "TooDeep" points into kDeepRecord, which must therefore outlive the tests.
INSTANTIATE_TEST_SUITE_P(
    Answers, PlayerRecordTest,
    ::testing::Values(RecordCase{"Empty", "", "old", "Old"}, RecordCase{"Malformed", "{\"id\" \"x\"}", "old", "Old"},
                      RecordCase{"Truncated", "{\"id\":\"x\",\"displayName\":\"Y", "old", "Old"},
                      RecordCase{"NotAnObject", "[1,2]", "old", "Old"}, RecordCase{"Null", "null", "old", "Old"},
                      RecordCase{"TooDeep", kDeepRecord.c_str(), "old", "Old"},
                      RecordCase{"Partial", R"({"id":"p2"})", "p2", ""},
                      RecordCase{"WrongTypes", R"({"id":7,"displayName":"Ann"})", "", "Ann"}),
    [](const ::testing::TestParamInfo<RecordCase>& info) { return info.param.name; });

TEST_F(ZuSocialGPGSTest, AFailedSignInAsksForNoRecordAndAnswersFalse) {
    std::optional<bool> answer;
    ZuLocalUserGPGS::Instance().Authenticate(runtime::Action<bool>([&](bool ok) { answer = ok; }));
    AnswerLast("ZuLocalUserGPGSAuthenticate", 0, {Value(false)});
    EXPECT_EQ(answer, false);
    EXPECT_TRUE(plugin->CallsTo("ZuLocalUserGPGSGetCurrentPlayerJSON").empty());
}

TEST_F(ZuSocialGPGSTest, AuthenticatedAndUnderageAreAskedOnEveryRead) {
    plugin->Answer(kLocalUser, "ZuLocalUserGPGSIsAuthenticated", true);
    plugin->Answer(kLocalUser, "ZuLocalUserGPGSIsUnderage", false);
    ZuLocalUserGPGS& user = ZuLocalUserGPGS::Instance();
    EXPECT_TRUE(user.authenticated());
    EXPECT_TRUE(user.authenticated());
    EXPECT_FALSE(user.underage());
    EXPECT_EQ(plugin->CallsTo("ZuLocalUserGPGSIsAuthenticated").size(), 2u);
    EXPECT_EQ(plugin->CallsTo("ZuLocalUserGPGSIsUnderage").size(), 1u);
    // Changing the plugin's answer without a new sign-in shows that the value follows the plugin
    // and is not remembered from the reads above.
    plugin->Answer(kLocalUser, "ZuLocalUserGPGSIsAuthenticated", false);
    EXPECT_FALSE(user.authenticated());
}

// There are two kinds of refusal. The local user's calls throw, while the platform's calls return
// quietly without running the action or reaching the plugin, so nobody should wait for an answer
// from them.
TEST_F(ZuSocialGPGSTest, FriendsAndPlatformSignInAreNotSupported) {
    ZuLocalUserGPGS& user = ZuLocalUserGPGS::Instance();
    EXPECT_THROW(user.friends(), runtime::NotImplementedError);
    EXPECT_THROW(user.LoadFriends(nullptr), runtime::NotImplementedError);
    // The action type is spelled out to pick the overload that also takes a string. The one with a
    // bool alone is the working sign-in.
    EXPECT_THROW(user.Authenticate(runtime::Action<bool, std::string>(nullptr)), runtime::NotImplementedError);
    bool called = false;
    ZuSocialGPGS& social = ZuSocialGPGS::Instance();
    social.LoadUsers({"a"}, runtime::Action<engine::social::ISocialPlatform::Profiles>(
                                [&](engine::social::ISocialPlatform::Profiles) { called = true; }));
    social.Authenticate(user, runtime::Action<bool>([&](bool) { called = true; }));
    social.LoadFriends(user, runtime::Action<bool>([&](bool) { called = true; }));
    EXPECT_FALSE(called);
    EXPECT_TRUE(plugin->Calls().empty());
    EXPECT_FALSE(user.isFriend());
    EXPECT_EQ(user.state(), engine::social::UserState::Online);
    EXPECT_FALSE(user.image());
}

TEST_F(ZuSocialGPGSTest, GenericSocialCallsReachTheActivePlatform) {
    // This must come before Activate: without an active platform the generic call throws. The test
    // therefore needs to start with none left over from another test.
    EXPECT_THROW(engine::social::Social::ShowAchievementsUI(), runtime::InvalidOperationError);
    ZuSocialGPGS::Activate();
    engine::social::Social::ShowAchievementsUI();
    engine::social::Social::ShowLeaderboardUI();
    EXPECT_EQ(plugin->CallsTo("ZuSocialGPGSShowAchievementsUI").size(), 1u);
    EXPECT_EQ(plugin->CallsTo("ZuSocialGPGSShowLeaderboardUI").size(), 1u);
    // The cast gives the address of the ILocalUser base, which can differ from that of the whole
    // object, so both sides compare like with like.
    EXPECT_EQ(&engine::social::Social::localUser(), static_cast<engine::social::ILocalUser*>(&ZuLocalUserGPGS::Instance()));
}

TEST_F(ZuSocialGPGSTest, PlayerRecordTextFillsEveryPlaceholder) {
    EXPECT_EQ(ZuNativeUserProfile{}.ToString(),
              "[ZuNativeUserProfile] id = , name = , displayName = , title = , iconImageUrl = , hiResImageUrl = ");
    // Six different one-letter values make swapped placeholders show up in the text.
    const ZuNativeUserProfile full{"1", "n", "d", "t", "i", "h"};
    EXPECT_EQ(full.ToString(),
              "[ZuNativeUserProfile] id = 1, name = n, displayName = d, title = t, iconImageUrl = i, hiResImageUrl = h");
}

TEST_F(ZuSocialGPGSTest, SettingsCarryTheThreeGradleLinesAndTheShippedAsset) {
    // Order and quoting are both compared. The last line needs its double quotes, because Gradle
    // fills in $SUPPORT_V7 only inside those and takes single-quoted text literally.
    EXPECT_EQ(ZuGPGSSettings::DependenciesGradleElements(),
              (std::vector<std::string>{"compile 'com.google.android.gms:play-services-auth:16.0.1'",
                                        "compile 'com.google.android.gms:play-services-games:17.0.0'",
                                        "compile \"com.android.support:support-fragment:$SUPPORT_V7\""}));
    EXPECT_EQ(ZuGPGSSettings::AppId(), "snowpaint-desktop");
    EXPECT_EQ(ZuGPGSSettings::WebClientId(), "");
    const runtime::TypeInfo* type = runtime::TypeRegistry::Instance().Find("ZuGPGSSettings");
    ASSERT_NE(type, nullptr);
}

}  // namespace
