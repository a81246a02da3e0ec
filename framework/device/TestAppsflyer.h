// framework/device/TestAppsflyer.h - debug component with test buttons for analytics
//
// Add it to any object of a development build: each GUI pass draws five full-width buttons
// (font size 0.035 of the screen height) showing the app id and the masked dev key, and
// starting analytics, sending a test event and a test purchase event. The dev key is never
// drawn in the clear: at most its first two characters followed by an ellipsis. No fields.
#pragma once

#include <string>

#include "engine/core/Component.h"

class TestAppsflyer : public engine::CopyableComponent<TestAppsflyer> {
public:
    // The key as the debug screen may show it: "" stays "", a key of up to 6 bytes (or one not
    // starting with two plain ASCII characters) shows only "…", a longer one its first two
    // characters and "…". The length is not revealed.
    static std::string MaskKey(const std::string& key);
    // The captions of the two information buttons.
    static std::string AppIdCaption();                    // "APP ID = " + the app id
    static std::string DevKeyCaption();                   // "DEV KEY = " + the masked dev key

    void OnGui() override;
};
