// framework/device/ZuSplashScreen.cpp - the splash image on a canvas of its own
#include "framework/device/ZuSplashScreen.h"

#include "engine/core/SceneObject.h"
#include "engine/graphics/Texture2D.h"
#include "engine/input/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "framework/device/TextureManager.h"
#include "framework/device/ZuSplashManager.h"

// One canvas unit per pixel, so the image gets the cover size the manager computed.
void ZuSplashScreen::Show() {
    Hide();
    if (engine::Screen::Width() <= 0 || engine::Screen::Height() <= 0) return;
    const ZuSplashManager::SplashData data = ZuSplashManager::GetSplashData(engine::Screen::Width() > engine::Screen::Height());
    texture = data.texture;
    engine::SceneObject* canvasObject = engine::SceneObject::CreateWith<engine::RectTransform>("SplashScreen");
    auto* canvas = canvasObject->AddComponent<engine::Canvas>();
    canvas->SetScaleMode(engine::CanvasScaleMode::ConstantPixelSize);
    canvas->SetScaleFactor(1.0f);
    canvas->SetSortOrder(kSortOrder);
    engine::SceneObject* image = engine::SceneObject::CreateWith<engine::RectTransform>("Splash", canvasObject->transform());
    auto* rect = static_cast<engine::RectTransform*>(image->transform());
    rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect->SetPivot({0.5f, 0.5f});
    rect->SetSizeDelta(data.newResolution);
    rect->SetAnchoredPosition({0.0f, 0.0f});
    auto* raw = image->AddComponent<engine::RawImage>();
    raw->SetTexture(data.texture);
    raw->SetRaycastTarget(false);
    root = canvasObject;
}

// The canvas goes at the end of the frame; so does the image.
void ZuSplashScreen::Hide() {
    if (engine::SceneObject* shown = root.Get()) engine::Object::Destroy(shown);
    if (engine::Texture2D* image = texture.Get()) TextureManager::UnloadTexture(image);
    root = nullptr;
    texture = nullptr;
}

// Whether the canvas is alive.
bool ZuSplashScreen::IsShown() { return root.Get() != nullptr; }
