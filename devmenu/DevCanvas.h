// devmenu/DevCanvas.h - the developer menu's canvas: the floating button and the menu window
//
// The canvas is the template "DevCanvas" of the resources (built in code by DevCanvasTemplate
// and registered by name), created once on demand through Template. At creation it wires the
// floating button to open the window, the window's close button to close it, and the pages'
// "UA button" switch to show or hide the button's image; a scene without a UI event system
// gets one from eventSystemTemplate, as a child of the canvas. Opening shows the window and
// hides the button; closing does the opposite; both raise OnDevContentEnable with the window's
// new visibility. Pages subscribe to OnDevContentEnable before any canvas exists. Every frame
// the floating button is kept wholly on screen, so a window made smaller after a drag never
// loses it.
#pragma once

#include <memory>
#include <string>

#include "devmenu/DraggableButton.h"
#include "devmenu/DevMenu.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Resources.h"
#include "engine/ui/EventSystem.h"
#include "runtime/Delegate.h"
#include "runtime/Errors.h"

namespace DevMenu {

class DevCanvas : public engine::CopyableComponent<DevCanvas> {
public:
    // An asset of the resources, loaded by path on first use and kept.
    template <class T>
    class ResourceAsset {
    public:
        explicit ResourceAsset(std::string path) : path(std::move(path)) {}
        const std::string& Path() const { return path; }
        // The asset; runtime::InvalidOperationError naming the path when the resources lack it.
        const std::shared_ptr<T>& Value() {
            if (!asset) asset = engine::Resources::Load<T>(path);
            if (!asset) throw runtime::InvalidOperationError("Missing resource \"" + path + "\"");
            return asset;
        }

    private:
        const std::string path;                           // the asset's name
        std::shared_ptr<T> asset;                         // cached once loaded
    };

    // A scene-object template of the resources and the one object made from it.
    template <class T>
    class ResourceObject : public ResourceAsset<engine::SceneTemplate> {
    public:
        explicit ResourceObject(std::string path) : ResourceAsset(std::move(path)) {}
        // Creates the object unless one exists (a destroyed one is made again).
        void Instantiate() {
            if (!instance) instance = Value()->Instantiate();
        }
        // The object's T, creating the object first when needed.
        T* Instance() {
            Instantiate();
            return instance->template GetComponent<T>();
        }
        bool HasInstance() const { return static_cast<bool>(instance); }

    private:
        engine::Ref<engine::SceneObject> instance;        // the created object
    };

    static inline runtime::Action<bool> OnDevContentEnable;      // the window opened (true) or closed
    static inline ResourceObject<DevCanvas> Template{"DevCanvas"};

    ::DevMenu::DevMenu* DevMenu() const { return devMenu.Get(); }
    DraggableButton* ButtonDevMenu() const { return buttonDevMenu.Get(); }
    bool IsDevMenuVisible() const;                                // the window is shown

    void OnCreate() override;
    void OnUpdate() override;                                     // keeps the button on screen
    void OnDestroy() override;
    void RemapReferences(const engine::CloneContext& context) override;

private:
    friend class DevCanvasTemplate;
    void ChangeDevMenuVisibility(bool isDevMenuVisible);          // opens or closes
    void OpenDevMenu() { ChangeDevMenuVisibility(true); }
    void CloseDevMenu() { ChangeDevMenuVisibility(false); }
    void ChangeButtonImage(bool isVisible);                       // the "UA button" switch

    engine::Ref<DraggableButton> buttonDevMenu;                   // the floating button
    engine::Ref<::DevMenu::DevMenu> devMenu;                      // the window
    engine::Ref<engine::EventSystem> eventSystemTemplate;         // for scenes without one
};

}  // namespace DevMenu
