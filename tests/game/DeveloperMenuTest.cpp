// The developer tools in the level scene, headless through the real input path: the floating
// button over the game, the game's page hiding parts of the rendered display while the game
// goes on, screenshots of the open menu in landscape and portrait; and a plain run without any.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "devmenu/DevCanvas.h"
#include "devmenu/DevMenuManager.h"
#include "engine/ui/ScrollView.h"
#include "engine/backend/HeadlessBackend.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/java/JavaBridge.h"
#include "engine/platform/DataFolders.h"
#include "engine/platform/PreferencesStore.h"
#include "engine/platform/TestFolder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Config.h"
#include "game/SnowpaintDevContent.h"
#include "game/scene/GameScene.h"
#include "game/ui/DebugOverlay.h"
#include "game/ui/DeveloperTools.h"
#include "framework/core/CustomGUI.h"
#include "nativeplugin/PluginHost.h"
#include "support/ScopedDevelopmentBuild.h"

namespace gametest {
namespace {

using engine::Vector2;

// One entry of every kind, to see every control in the screenshot.
class EveryControlPage : public DevMenu::BaseDevContent {
public:
    EveryControlPage() {
        AddSeparator("Every control")
            .AddSlider("Stream speed", 0.35f, 0.0f, 2.0f, nullptr)
            .AddSwitchWidget("Drawing", {"Star", "House", "Tree"}, 1, nullptr)
            .AddInputIntWidget("Level", nullptr)
            .AddColorWidget("Melt colour", engine::Color(0.95f, 0.8f, 0.2f, 1.0f), nullptr);
    }
};

class DeveloperMenuTest : public ::testing::Test {
protected:
    void TearDown() override {
        backend.reset();
        extraPage.reset();
        engine::JavaBridge::Install(previousHost);
        plugin.reset();
        engine::RenderTexture::ReleaseAllTemporary();
        engine::PreferencesStore::DeleteAll();
        engine::PreferencesStore::Save();
    }

    // The level scene at a frame size, with or without the developer tools.
    void Start(int width, int height, bool developer) {
        engine::DataFolders::Reset();
        engine::PreferencesStore::Open(player.Path());
        engine::PreferencesStore::SetAutoSaveDelay(std::chrono::hours(1));
        plugin = std::make_shared<nativeplugin::PluginHost>(player.Path());
        previousHost = engine::JavaBridge::Install(plugin);
        Snowpaint::Configuration::Config::Init();
        backend = std::make_unique<engine::HeadlessBackend>(
            engine::HeadlessOptions{.width = width, .height = height, .threadCount = 1});
        parts = Snowpaint::BuildGameScene();
        if (developer) Snowpaint::InstallDeveloperTools(parts.snow);
        backend->Step(3);
    }

    static DevMenu::DevCanvas* Canvas() { return engine::Object::FindObjectOfType<DevMenu::DevCanvas>(true); }
    static Vector2 CentreOf(engine::SceneObject* object) {
        return static_cast<engine::RectTransform*>(object->transform())->WorldRect().Center();
    }

    // The switch row of the open menu with that label.
    static engine::SceneObject* SwitchButton(const std::string& label) {
        engine::SceneObject* list = Canvas()->DevMenu()->WidgetsParent()->Owner();
        for (int i = 0; i < list->ChildCount(); ++i) {
            engine::SceneObject* row = list->GetChild(i);
            engine::SceneObject* caption = row->FindChild("Label");
            if (caption != nullptr && caption->GetComponent<engine::Text>()->GetText() == label) return row->FindChild("Button");
        }
        return nullptr;
    }

    // The rendered frame's pixels inside a screen rectangle.
    static std::vector<engine::Color32> Region(const engine::Rect& area) {
        const engine::RenderTexture& frame = engine::Graphics::Screen();
        std::vector<engine::Color32> out;
        for (int y = std::max(0, static_cast<int>(area.y)); y < std::min(frame.Height(), static_cast<int>(area.y + area.height)); ++y)
            for (int x = std::max(0, static_cast<int>(area.x)); x < std::min(frame.Width(), static_cast<int>(area.x + area.width)); ++x)
                out.push_back(frame.Row(y)[x]);
        return out;
    }

    // Saves the frame under build/screenshots.
    void Save(const std::string& name) const {
        const std::filesystem::path folder = std::filesystem::path(SNOWPAINT_BINARY_DIR) / "screenshots";
        std::filesystem::create_directories(folder);
        backend->SaveFrame((folder / name).string());
    }

    enginetest::TestFolder player;
    std::shared_ptr<nativeplugin::PluginHost> plugin;
    std::shared_ptr<engine::JavaClassProvider> previousHost;
    std::unique_ptr<engine::HeadlessBackend> backend;
    Snowpaint::GameSceneParts parts;
    std::unique_ptr<DevMenu::BaseDevContent> extraPage;   // outlives the canvas
};

TEST_F(DeveloperMenuTest, APlainRunShowsNoButtonAndBuildsNoMenu) {
    Start(640, 360, false);
    EXPECT_EQ(Canvas(), nullptr);
    EXPECT_EQ(engine::SceneObject::Find("DevCanvas"), nullptr);
}

TEST_F(DeveloperMenuTest, TheGamesPageHidesTheNamedPartsOfTheRenderedDisplay) {
    Start(1280, 720, true);
    ASSERT_NE(Canvas(), nullptr);
    std::vector<bool> shown;
    runtime::Action<bool> record([&shown](bool v) { shown.push_back(v); });
    DevMenu::DevCanvas::OnDevContentEnable += record;
    engine::SceneObject* button = Canvas()->ButtonDevMenu()->Owner();

    // Dragging the button opens nothing; a tap opens the menu.
    const Vector2 start = CentreOf(button);
    backend->Drag(start, start + Vector2(-120, -200), 8);
    EXPECT_FALSE(Canvas()->IsDevMenuVisible());
    EXPECT_NEAR(CentreOf(button).y, start.y - 200.0f, 1.0f);
    backend->Tap(CentreOf(button));
    ASSERT_TRUE(Canvas()->IsDevMenuVisible());
    EXPECT_EQ(shown, (std::vector<bool>{true}));
    backend->Step(1);
    Save("devmenu_1280x720.png");

    // The display with everything on, for comparison.
    const engine::Rect caption = parts.levelPanel.caption->ScreenRect();
    ASSERT_GT(caption.width, 0.0f);
    auto closeMenu = [&] {
        backend->Tap(CentreOf(Canvas()->DevMenu()->CloseButton()->Owner()));
        backend->Step(2);
    };
    auto openMenu = [&] {
        backend->Tap(CentreOf(button));
        backend->Step(1);
    };
    closeMenu();
    const std::vector<engine::Color32> withHud = Region(caption);
    const uint64_t frameBefore = backend->PresentedFrames();

    // "Enable HUD" off: the level panel is gone from the frame; the popup's object too.
    openMenu();
    backend->Tap(CentreOf(SwitchButton("Enable HUD")));
    EXPECT_FALSE(parts.levelPanel.root->ActiveSelf());
    EXPECT_FALSE(parts.resultPopup.root->ActiveSelf());
    closeMenu();
    EXPECT_NE(Region(caption), withHud);
    EXPECT_GT(backend->PresentedFrames(), frameBefore);   // the game went on meanwhile

    // "Enable UI cross" off hides the crosshair's marker; "Enable touch cross" changes nothing.
    openMenu();
    backend->Tap(CentreOf(SwitchButton("Enable UI cross")));
    EXPECT_FALSE(parts.crosshair.ring->ActiveSelf());
    const bool panel = parts.levelPanel.root->ActiveSelf(), ring = parts.crosshair.ring->ActiveSelf();
    backend->Tap(CentreOf(SwitchButton("Enable touch cross")));
    EXPECT_EQ(parts.levelPanel.root->ActiveSelf(), panel);
    EXPECT_EQ(parts.crosshair.ring->ActiveSelf(), ring);
    closeMenu();

    // Aiming with the marker off: the frame lacks exactly what the marker's ring draws.
    const engine::Vector3 aim = parts.camera->WorldToScreenPoint(engine::Vector3(0.0f, 0.05f, -1.0f));
    backend->PressAt(Vector2(aim.x, aim.y));
    backend->Step(5);
    ASSERT_TRUE(parts.crosshair.marker->ActiveInHierarchy());
    // The ring's own rectangle (the charge bar under it fills while the pointer is held).
    const engine::Rect marker = static_cast<engine::RectTransform*>(parts.crosshair.ring->transform())->WorldRect();
    const std::vector<engine::Color32> withoutRing = Region(marker);
    Snowpaint::SnowpaintDevContent::OnUICrossActivated(true);
    backend->Step(1);
    EXPECT_NE(Region(marker), withoutRing);
    Snowpaint::SnowpaintDevContent::OnUICrossActivated(false);
    backend->Step(1);
    EXPECT_EQ(Region(marker), withoutRing);
    backend->Release();
    backend->Step(2);

    // Everything on again: the frame shows the caption as before.
    openMenu();
    backend->Tap(CentreOf(SwitchButton("Enable HUD")));
    backend->Tap(CentreOf(SwitchButton("Enable UI cross")));
    EXPECT_TRUE(parts.crosshair.ring->ActiveSelf());
    closeMenu();
    EXPECT_TRUE(parts.levelPanel.root->ActiveSelf());
    EXPECT_EQ(Region(caption), withHud);
    EXPECT_EQ(shown.back(), false);
    DevMenu::DevCanvas::OnDevContentEnable -= record;
}

TEST_F(DeveloperMenuTest, F3ShowsTheDebugOverlayOverTheGameAndHidesItAgain) {
    testsupport::ScopedDevelopmentBuild development(true);   // what --dev turns on
    CustomGUI::ResetState();
    Start(1280, 720, true);
    auto* overlay = engine::Object::FindObjectOfType<Snowpaint::DebugOverlay>();
    ASSERT_NE(overlay, nullptr);
    const engine::Rect corner(8, 8, 300, 100);   // the panel's part at the bottom left
    backend->Step(40);
    const std::vector<engine::Color32> without = Region(corner);
    backend->PressKey(engine::KeyCode::F3);
    backend->Step(40);
    ASSERT_TRUE(CustomGUI::IsDebugGuiShown());
    EXPECT_NE(Region(corner), without);
    const std::string text = overlay->Text();
    EXPECT_NE(text.find("FPS 60"), std::string::npos) << text;   // the headless fixed step
    EXPECT_NE(text.find("update"), std::string::npos);
    EXPECT_NE(text.find("coverage 0.0 %"), std::string::npos);
    EXPECT_GT(Snowpaint::DebugOverlay::ResidentMegabytes(), 1.0);
    Save("debug_overlay_1280x720.png");
    backend->PressKey(engine::KeyCode::F3);
    backend->Step(2);
    EXPECT_FALSE(CustomGUI::IsDebugGuiShown());
}

TEST_F(DeveloperMenuTest, OpenMenuInPortrait) {
    Start(720, 1280, true);
    extraPage = std::make_unique<EveryControlPage>();
    DevMenu::DevMenuManager::Initialize(*extraPage);
    engine::SceneObject* button = Canvas()->ButtonDevMenu()->Owner();
    const engine::Rect area = static_cast<engine::RectTransform*>(button->transform())->WorldRect();
    EXPECT_GE(area.x, 0.0f);
    EXPECT_LE(area.x + area.width, 720.0f);
    backend->Tap(CentreOf(button));
    backend->Step(1);
    ASSERT_TRUE(Canvas()->IsDevMenuVisible());
    Save("devmenu_720x1280.png");
    auto* scroll = Canvas()->DevMenu()->WidgetsParent()->Owner()->Parent()->GetComponent<engine::ScrollView>();
    scroll->SetScrollOffset(scroll->MaxScrollOffset());
    backend->Step(1);
    Save("devmenu_720x1280_end.png");
}

}  // namespace
}  // namespace gametest
