// game/ui/DeveloperTools.cpp - pages, menu and overlay for a development run
#include "game/ui/DeveloperTools.h"

#include <memory>

#include "devmenu/DevMenuManager.h"
#include "engine/core/SceneObject.h"
#include "framework/core/CustomGUI.h"
#include "game/SnowpaintDevContent.h"
#include "game/ui/AnalyticsDevContent.h"
#include "game/ui/DebugOverlay.h"
#include "game/ui/DeviceDevContent.h"

namespace Snowpaint {

namespace {

// The pages outlive every control that calls them.
std::unique_ptr<SnowpaintDevContent> gamePage;
std::unique_ptr<AnalyticsDevContent> analyticsPage;
std::unique_ptr<DeviceDevContent> devicePage;

}  // namespace

// Menu first (its canvas brings nothing the scene lacks), then the overlay.
void InstallDeveloperTools(Snow* snow) {
    if (!gamePage) gamePage = std::make_unique<SnowpaintDevContent>();
    if (!analyticsPage) analyticsPage = std::make_unique<AnalyticsDevContent>();
    DevMenu::DevMenuManager::Initialize(*gamePage);
    DevMenu::DevMenuManager::Initialize(*analyticsPage);
    if (!devicePage) devicePage = std::make_unique<DeviceDevContent>();
    DevMenu::DevMenuManager::Initialize(*devicePage);

    engine::SceneObject* debug = engine::SceneObject::Create("DebugOverlay");
    auto* overlay = debug->AddComponent<DebugOverlay>();
    overlay->snow = snow;
    auto* gui = debug->AddComponent<CustomGUI>();
    gui->clicksRectMinRelativePosition = engine::Vector2(0.9f, 0.9f);
    gui->clicksRectMaxRelativePosition = engine::Vector2(1.0f, 1.0f);
}

}  // namespace Snowpaint
