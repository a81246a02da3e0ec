// game/ui/AnalyticsDevContent.cpp - analytics test buttons
#include "game/ui/AnalyticsDevContent.h"

#include "framework/device/TestAppsflyer.h"
#include "framework/device/ZuAppsflyerEvents.h"
#include "framework/device/ZuAppsflyerManager.h"

namespace Snowpaint {

// Headings with what the settings hold, then one button per action.
AnalyticsDevContent::AnalyticsDevContent() {
    AddSeparator("Analytics")
        .AddSeparator(TestAppsflyer::AppIdCaption())
        .AddSeparator(TestAppsflyer::DevKeyCaption())
        .AddButtonWidget("Initialize", "INITIALIZE", &ZuAppsflyerManager::Initialize)
        .AddButtonWidget("Send Event = TEST", "SEND", &AnalyticsDevContent::SendTestEvent)
        .AddButtonWidget("Send Purchase = 0.66$", "SEND", &AnalyticsDevContent::SendTestPurchase);
}

// The test event, as the debug component sends it.
void AnalyticsDevContent::SendTestEvent() { ZuAppsflyerManager::LogEvent("TEST", "080"); }

// The test purchase, as the debug component sends it.
void AnalyticsDevContent::SendTestPurchase() {
    ZuAppsflyerManager::Parameters parameters;
    parameters.Add(ZuAppsflyerEvents::CONTENT_ID, "com.some.id");
    parameters.Add(ZuAppsflyerEvents::CURRENCY, "USD");
    parameters.Add(ZuAppsflyerEvents::REVENUE, "0.99");
    parameters.Add(ZuAppsflyerEvents::QUANTITY, "1");
    ZuAppsflyerManager::LogRichEvent(ZuAppsflyerEvents::PURCHASE, parameters);
}

}  // namespace Snowpaint
