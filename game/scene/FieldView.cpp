// game/scene/FieldView.cpp - camera distance and aim for the field, stream origin below the view
#include "game/scene/FieldView.h"

#include <algorithm>
#include <cmath>

#include "engine/graphics/Camera.h"
#include "engine/input/Screen.h"
#include "engine/math/Quaternion.h"

namespace Snowpaint {

namespace {

// Lowest and highest viewport x and y of the field's corners; false when one is behind the eye.
bool FieldExtent(const engine::Camera& camera, float half, float& minX, float& maxX, float& minY, float& maxY) {
    minX = minY = 1e9f;
    maxX = maxY = -1e9f;
    for (float x : {-half, half})
        for (float z : {-half, half}) {
            const engine::Vector3 p = camera.WorldToViewportPoint(engine::Vector3(x, 0.0f, z));
            if (p.z <= 0.0f) return false;
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
    return true;
}

}  // namespace

// Refits when the screen has changed size since the last fit.
void FieldView::OnUpdate() {
    if (engine::Screen::Width() != fittedWidth || engine::Screen::Height() != fittedHeight) Fit();
}

// For each distance the look-at point is slid along the field so the field sits centred in
// [bottom, top]; the nearest distance at which it also fits inside the box wins.
void FieldView::Fit() {
    fittedWidth = engine::Screen::Width();
    fittedHeight = engine::Screen::Height();
    auto* camera = GetComponent<engine::Camera>();
    if (camera == nullptr) return;
    engine::Transform* eye = transform();
    const engine::Quaternion rotation = engine::Quaternion::Euler(pitch, 0.0f, 0.0f);
    const engine::Vector3 forward = rotation * engine::Vector3::forward();
    const float half = fieldSize * 0.5f;
    const float middle = 0.5f * (bottom + top);

    // Places the eye at distance d from a look-at point slid by shift along z; whether it fits.
    auto place = [&](float d, float shift) {
        eye->SetPositionAndRotation(engine::Vector3(0.0f, 0.0f, shift) - forward * d, rotation);
    };
    auto centre = [&](float d) {
        float lo = -fieldSize, hi = fieldSize;
        for (int i = 0; i < 30; ++i) {
            const float shift = 0.5f * (lo + hi);
            place(d, shift);
            float minX, maxX, minY, maxY;
            if (!FieldExtent(*camera, half, minX, maxX, minY, maxY) || 0.5f * (minY + maxY) < middle)
                hi = shift;  // the field sits too low: look nearer
            else
                lo = shift;
        }
        const float shift = 0.5f * (lo + hi);
        place(d, shift);
        return shift;
    };
    auto fits = [&](float d) {
        centre(d);
        float minX, maxX, minY, maxY;
        return FieldExtent(*camera, half, minX, maxX, minY, maxY) && minX >= margin && maxX <= 1.0f - margin &&
               minY >= bottom && maxY <= top;
    };
    float nearD = fieldSize * 0.5f, farD = fieldSize * 20.0f;
    for (int i = 0; i < 40; ++i) {
        const float d = 0.5f * (nearD + farD);
        if (fits(d))
            farD = d;
        else
            nearD = d;
    }
    centre(farD);

    if (engine::Transform* origin = streamStart.Get()) {
        const engine::Ray ray = camera->ViewportPointToRay(engine::Vector3(0.5f + streamSide, -0.02f, 0.0f));
        const engine::Vector3 direction = ray.direction;
        if (direction.y < -1e-4f) {
            const float t = (streamHeight - ray.origin.y) / direction.y;
            origin->SetPosition(ray.origin + direction * std::max(t, 0.0f));
        }
    }
}

}  // namespace Snowpaint
