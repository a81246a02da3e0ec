// game/ScenePointer.cpp - pointer ray through the main camera and the UI event system's test
#include "game/ScenePointer.h"

#include "engine/graphics/Camera.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/ui/EventSystem.h"

namespace Snowpaint {

// Asks the current event system, if the scene has one.
bool ScenePointer::IsOverUi() {
    const engine::EventSystem* events = engine::EventSystem::Current();
    return events != nullptr && events->IsPointerOverUi();
}

// Casts from the main camera through the pointer's pixel.
bool ScenePointer::Raycast(engine::Vector3& point) {
    const engine::Camera* camera = engine::Camera::Main();
    if (camera == nullptr) return false;
    const engine::Vector2 screen = engine::Input::PointerPosition();
    const engine::Ray ray = camera->ScreenPointToRay(engine::Vector3(screen.x, screen.y, 0.0f));
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(ray, hit, engine::kInfinity, engine::Physics::DefaultRaycastLayers)) return false;
    point = hit.point;
    return true;
}

}  // namespace Snowpaint
