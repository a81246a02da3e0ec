// game/ui/DeveloperTools.cpp - pages, menu and overlay for a development run
#include "game/ui/DeveloperTools.h"

#include "devmenu/DevMenuManager.h"
#include "engine/core/SceneObject.h"
#include "framework/core/CustomGUI.h"
#include "game/SnowpaintDevContent.h"
#include "game/ui/AnalyticsDevContent.h"
#include "game/ui/DebugOverlay.h"
#include "game/ui/DeviceDevContent.h"

namespace Snowpaint {

namespace {

// The pages outlive every control that calls them: they live for the process and are never
// destroyed, because a page unsubscribes from DevCanvas's static slot when it goes, and at exit
// that slot may already be gone (static objects of other files die in no fixed order).
SnowpaintDevContent* gamePage = nullptr;
AnalyticsDevContent* analyticsPage = nullptr;
DeviceDevContent* devicePage = nullptr;

}  // namespace

// Menu first (its canvas brings nothing the scene lacks), then the overlay.
void InstallDeveloperTools(Snow* snow) {
    if (gamePage == nullptr) gamePage = new SnowpaintDevContent();
    if (analyticsPage == nullptr) analyticsPage = new AnalyticsDevContent();
    DevMenu::DevMenuManager::Initialize(*gamePage);
    DevMenu::DevMenuManager::Initialize(*analyticsPage);
    if (devicePage == nullptr) devicePage = new DeviceDevContent();
    DevMenu::DevMenuManager::Initialize(*devicePage);

    engine::SceneObject* debug = engine::SceneObject::Create("DebugOverlay");
    auto* overlay = debug->AddComponent<DebugOverlay>();
    overlay->snow = snow;
    auto* gui = debug->AddComponent<CustomGUI>();
    gui->clicksRectMinRelativePosition = engine::Vector2(0.9f, 0.9f);
    gui->clicksRectMaxRelativePosition = engine::Vector2(1.0f, 1.0f);
}

}  // namespace Snowpaint
