// framework/device/TestAppsflyer.cpp - the analytics test buttons
#include "framework/device/TestAppsflyer.h"

#include "engine/input/Screen.h"
#include "engine/math/Rect.h"
#include "engine/ui/ImmediateGui.h"
#include "framework/device/ZuAppsflyerEvents.h"
#include "framework/device/ZuAppsflyerManager.h"
#include "framework/device/ZuAppsflyerSettings.h"

namespace {

constexpr const char* kEllipsis = "\u2026";
constexpr size_t kShortestRevealedKey = 7;   // shorter keys show nothing at all
constexpr size_t kRevealedCharacters = 2;

// A plain, printable ASCII character.
bool IsPlainAscii(char c) { return c > 0x20 && c < 0x7F; }

}  // namespace

// Two characters of a long key are harmless to show and let a developer tell keys apart.
std::string TestAppsflyer::MaskKey(const std::string& key) {
    if (key.empty()) return std::string();
    if (key.size() < kShortestRevealedKey || !IsPlainAscii(key[0]) || !IsPlainAscii(key[1])) return kEllipsis;
    return key.substr(0, kRevealedCharacters) + kEllipsis;
}

// The application id as the settings hold it.
std::string TestAppsflyer::AppIdCaption() { return "APP ID = " + ZuAppsflyerSettings::AppID(); }

// Only the masked key ever reaches the screen.
std::string TestAppsflyer::DevKeyCaption() { return "DEV KEY = " + MaskKey(ZuAppsflyerSettings::DevKey()); }

// Five buttons in a column at fixed fractions of the screen.
void TestAppsflyer::OnGui() {
    const float width = static_cast<float>(engine::Screen::Width());
    const float height = static_cast<float>(engine::Screen::Height());
    engine::ImmediateGui::Skin().button.fontSize = static_cast<int>(height * 0.035f);
    auto row = [&](float y) { return engine::Rect(0.1f * width, y * height, 0.8f * width, 0.06f * height); };

    engine::ImmediateGui::Button(row(0.21f), AppIdCaption());
    engine::ImmediateGui::Button(row(0.29f), DevKeyCaption());
    if (engine::ImmediateGui::Button(row(0.45f), "Initialize ")) ZuAppsflyerManager::Initialize();
    if (engine::ImmediateGui::Button(row(0.61f), "Send Event = TEST")) ZuAppsflyerManager::LogEvent("TEST", "080");
    if (engine::ImmediateGui::Button(row(0.69f), "Send Purchase = 0.66$")) {
        ZuAppsflyerManager::Parameters parameters;
        parameters.Add(ZuAppsflyerEvents::CONTENT_ID, "com.some.id");
        parameters.Add(ZuAppsflyerEvents::CURRENCY, "USD");
        parameters.Add(ZuAppsflyerEvents::REVENUE, "0.99");
        parameters.Add(ZuAppsflyerEvents::QUANTITY, "1");
        ZuAppsflyerManager::LogRichEvent(ZuAppsflyerEvents::PURCHASE, parameters);
    }
}
