// framework/device/ZuApplicationWebViewController.h - opening a web page for the player
//
// ShowUrlInApplication hands an http or https address to the system's default handler (the
// browser; engine::Application::OpenURL starts it without a shell, the address as one
// argument). Any other address (another scheme, spaces, control characters) is refused with a
// warning and nothing is started. The title is accepted and not used. Main thread.
#pragma once

#include <string>

#include "engine/core/Component.h"

class ZuApplicationWebViewController : public engine::CopyableComponent<ZuApplicationWebViewController> {
public:
    // True when the handler was started for the page.
    static bool ShowUrlInApplication(const std::string& url, const std::string& title);
    // Whether the address may be opened: http:// or https:// with a host, and nothing unsafe.
    static bool IsWebAddress(const std::string& url);
};
