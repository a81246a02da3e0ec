// System popups, sharing, rating and swipe: the state checks, texts, filed callbacks, and no
// device action.
#include "framework/device/ZuSystemPopupManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <regex>
#include <string>

#include "DeviceTestSupport.h"
#include "engine/graphics/Texture2D.h"
#include "engine/graphics/ImageCodec.h"
#include "framework/device/ZuRatePopupManager.h"
#include "framework/device/ZuSwipeHandlerManager.h"
#include "framework/device/ZuSystemSharingManager.h"
#include "runtime/Errors.h"

namespace {

using devicetest::DeviceTest;
using ZuSystemPopupManagerTest = DeviceTest;

// Translates by adding a marker.
class Translator : public ILocalizationManager {
public:
    // The brackets make it visible in a result whether a text went through the translator.
    std::string LocalizedStringOrSource(const std::string& source) override { return "[" + source + "]"; }
};

TEST_F(ZuSystemPopupManagerTest, EveryPopupBeforeInitializeFailsWithTheModulesMessage) {
    // The calls are stored as functions so that the same four can run twice, first before
    // Initialize and then after it.
    const std::vector<std::pair<const char*, std::function<void()>>> calls = {
        {"ShowPopupWithoutButtons", [] { ZuSystemPopupManager::ShowPopupWithoutButtons("t", "m"); }},
        {"HidePopupWithoutButtons", [] { ZuSystemPopupManager::HidePopupWithoutButtons(); }},
        {"ShowPopUp", [] { ZuSystemPopupManager::ShowPopUp("t", "m", "OK", nullptr); }},
        {"ShowPopUpWithTwoButtons",
         [] { ZuSystemPopupManager::ShowPopUpWithTwoButtons("t", "m", "A", "B", nullptr, nullptr, true); }},
    };
    for (const auto& [name, call] : calls) {
        SCOPED_TRACE(name);
        try {
            call();
            // Reached when the call did not throw. An exception of another type is not caught here
            // and fails the test through GoogleTest.
            ADD_FAILURE() << "no error before Initialize";
        } catch (const runtime::InvalidOperationError& error) {
            EXPECT_STREQ(error.what(), "ZuSystemPopupManager: You need to Initialize() it first!");
        }
    }
    // A null localization manager is enough to count as initialized, so the same calls must now
    // pass, null callbacks included.
    ZuSystemPopupManager::Initialize(nullptr);
    for (const auto& [name, call] : calls) EXPECT_NO_THROW(call()) << name;
    EXPECT_TRUE(plugin->Calls().empty()) << "no device action";
}

TEST_F(ZuSystemPopupManagerTest, InitializeNullCountsAndLaterCallsChangeNothing) {
    ZuSystemPopupManager::Initialize(nullptr);
    EXPECT_EQ(ZuSystemPopupManager::CheckText("x"), "x");
    // The first Initialize decides, even when it was given null. If this second call took effect,
    // the text would come back as "[x]".
    ZuSystemPopupManager::Initialize(std::make_shared<Translator>());
    EXPECT_EQ(ZuSystemPopupManager::CheckText("x"), "x") << "the first manager stays";
}

TEST_F(ZuSystemPopupManagerTest, CheckTextTranslatesOnlyRealText) {
    ZuSystemPopupManager::Initialize(std::make_shared<Translator>());
    // An absent text and an empty one both become "", not "[]", which shows that the translator is
    // not applied to them.
    EXPECT_EQ(ZuSystemPopupManager::CheckText(std::nullopt), "");
    EXPECT_EQ(ZuSystemPopupManager::CheckText(""), "");
    EXPECT_EQ(ZuSystemPopupManager::CheckText("Hello"), "[Hello]");
}

TEST_F(ZuSystemPopupManagerTest, EachFiledCallbackRunsOnceUnderItsOwnGuidName) {
    int ran = 0;
    runtime::Action<> callback = [&] { ++ran; };
    // A null callback gets the empty name and is not filed, which is why the count below is 2 and
    // not 3.
    EXPECT_EQ(ZuSystemPopupManager::CheckCallback(nullptr), "");
    const std::string first = ZuSystemPopupManager::CheckCallback(callback);
    // Filing the same callback again gives a second, independent entry under a new name, so
    // answering one popup leaves the other's answer waiting.
    const std::string second = ZuSystemPopupManager::CheckCallback(callback);
    const std::regex guid("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$");
    EXPECT_TRUE(std::regex_match(first, guid)) << first;
    EXPECT_NE(first, second);
    EXPECT_EQ(ZuSystemPopupManager::PendingCallbackCount(), 2);

    // Answering a name runs its callback and removes the entry, so the count falls from 2 to 1 and
    // the repeated answer below has nothing to run.
    ZuSystemPopupManager::PopUpManagerCallback(first);
    EXPECT_EQ(ran, 1);
    ZuSystemPopupManager::PopUpManagerCallback(first);
    EXPECT_EQ(ran, 1) << "a repeated answer finds nothing";
    EXPECT_EQ(ZuSystemPopupManager::PendingCallbackCount(), 1) << "the second name stays filed";

    // An absent name, an empty one and one that was never filed must all pass without an exception
    // and without touching the entry that is still waiting.
    for (const std::optional<std::string>& name :
         {std::optional<std::string>(), std::optional<std::string>(""), std::optional<std::string>("unknown")}) {
        ZuSystemPopupManager::PopUpManagerCallback(name);
    }
    EXPECT_EQ(ran, 1) << "unknown names are ignored";
    ZuSystemPopupManager::PopUpManagerCallback(second);
    EXPECT_EQ(ran, 2);
    EXPECT_EQ(ZuSystemPopupManager::PendingCallbackCount(), 0);
}

TEST_F(ZuSystemPopupManagerTest, RatingAndSwipeAreAbsent) {
    EXPECT_FALSE(ZuRatePopupManager::IsAvalaiblePopUp());
    ZuRatePopupManager::ShowPopUp();
    ZuSwipeHandlerManager::Update();
    // No swipe is recorded on this path, so the history is an empty string even after an update.
    EXPECT_EQ(ZuSwipeHandlerManager::PopHistory(), "");
    EXPECT_TRUE(plugin->Calls().empty());
}

TEST_F(ZuSystemPopupManagerTest, SharingATextureHandsOnItsJpegAndSize) {
    // The sides differ, so a width and height handed on in the wrong order would show in the
    // checks below.
    engine::Texture2D texture(6, 3);
    texture.SetPixel(0, 0, engine::Color(1, 0, 0, 1));
    ZuSystemSharingManager::Share("look", &texture, "https://example.org");
    // This is a reference to the manager's own buffer, so it is examined before the next Share
    // replaces the contents.
    const std::vector<uint8_t>& bytes = ZuSystemSharingManager::LastSharedBytes();
    EXPECT_TRUE(engine::ImageCodec::LooksLikeJpeg(bytes.data(), bytes.size()));
    EXPECT_EQ(ZuSystemSharingManager::LastSharedWidth(), 6);
    EXPECT_EQ(ZuSystemSharingManager::LastSharedHeight(), 3);
    ZuSystemSharingManager::Share("text", std::string("/no/such.png"), "url");
    // The cast picks the overload that takes a texture, to show that a null one is accepted
    // without an error.
    ZuSystemSharingManager::Share("none", static_cast<const engine::Texture2D*>(nullptr), "url");
    // After a missing file and a null texture the buffer is empty, so the JPEG of the first share
    // does not linger.
    EXPECT_TRUE(ZuSystemSharingManager::LastSharedBytes().empty());
    EXPECT_TRUE(plugin->Calls().empty()) << "no device action";
}

}  // namespace
