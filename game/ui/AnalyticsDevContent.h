// game/ui/AnalyticsDevContent.h - the analytics test page of the developer menu
//
// The actions of the TestAppsflyer debug component as menu entries: the app id and the masked
// dev key (the key is never shown in the clear) as headings, then buttons that start analytics,
// send the "TEST" event and send the test purchase. Development runs add it after the game's
// page. Main thread only.
#pragma once

#include "devmenu/BaseDevContent.h"

namespace Snowpaint {

class AnalyticsDevContent : public DevMenu::BaseDevContent {
public:
    AnalyticsDevContent();

    static void SendTestEvent();                          // "TEST" with the value "080"
    static void SendTestPurchase();                       // the 0.99 USD test purchase
};

}  // namespace Snowpaint
