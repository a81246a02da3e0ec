// devmenu/DevCanvas.cpp - opening and closing the menu, the button's image, the event system
#include "devmenu/DevCanvas.h"

#include <algorithm>

#include "devmenu/BaseDevContent.h"
#include "engine/core/CloneContext.h"
#include "engine/core/Transform.h"
#include "engine/input/Screen.h"
#include "engine/ui/RectTransform.h"

namespace DevMenu {

// ---- Hooks -----------------------------------------------------------------------------------

// Wires the button, the window and the pages' switch; makes sure the UI gets pointer events.
void DevCanvas::OnCreate() {
    buttonDevMenu->OnClick += runtime::Bind(this, &DevCanvas::OpenDevMenu);
    devMenu->OnClose += runtime::Bind(this, &DevCanvas::CloseDevMenu);
    BaseDevContent::OnChangeDebugButtonVisibility += runtime::Bind(this, &DevCanvas::ChangeButtonImage);
    if (engine::EventSystem::Current() == nullptr && eventSystemTemplate) {
        engine::SceneObject* events = engine::Object::Instantiate(eventSystemTemplate->Owner(), transform());
        events->SetName("EventSystem");
        events->SetActive(true);
    }
}

// Moves the floating button back inside the screen when it sticks out.
void DevCanvas::OnUpdate() {
    if (!buttonDevMenu || !buttonDevMenu->Owner()->ActiveSelf()) return;
    auto* rect = dynamic_cast<engine::RectTransform*>(buttonDevMenu->transform());
    if (rect == nullptr) return;
    const engine::Rect area = rect->WorldRect();
    const float width = static_cast<float>(engine::Screen::Width());
    const float height = static_cast<float>(engine::Screen::Height());
    const float dx = std::clamp(area.x, 0.0f, std::max(0.0f, width - area.width)) - area.x;
    const float dy = std::clamp(area.y, 0.0f, std::max(0.0f, height - area.height)) - area.y;
    if (dx == 0.0f && dy == 0.0f) return;
    rect->SetPosition(rect->Position() + engine::Vector3(dx, dy, 0.0f));
}

// Removes the three subscriptions.
void DevCanvas::OnDestroy() {
    if (buttonDevMenu) buttonDevMenu->OnClick -= runtime::Bind(this, &DevCanvas::OpenDevMenu);
    if (devMenu) devMenu->OnClose -= runtime::Bind(this, &DevCanvas::CloseDevMenu);
    BaseDevContent::OnChangeDebugButtonVisibility -= runtime::Bind(this, &DevCanvas::ChangeButtonImage);
}

// A copied canvas uses its own parts.
void DevCanvas::RemapReferences(const engine::CloneContext& context) {
    context.RemapInPlace(buttonDevMenu);
    context.RemapInPlace(devMenu);
    context.RemapInPlace(eventSystemTemplate);
}

// ---- Window ----------------------------------------------------------------------------------

// The window and the button take turns; the pages hear of it.
void DevCanvas::ChangeDevMenuVisibility(bool isDevMenuVisible) {
    devMenu->Owner()->SetActive(isDevMenuVisible);
    buttonDevMenu->Owner()->SetActive(!isDevMenuVisible);
    OnDevContentEnable(isDevMenuVisible);
}

// Whether the window is open.
bool DevCanvas::IsDevMenuVisible() const { return devMenu && devMenu->Owner()->ActiveSelf(); }

// The "UA button" switch: visible or fully transparent.
void DevCanvas::ChangeButtonImage(bool isVisible) {
    if (!buttonDevMenu) return;
    if (isVisible) {
        buttonDevMenu->ShowImage();
    } else {
        buttonDevMenu->HideImage();
    }
}

}  // namespace DevMenu
