// Camera: renders the enabled renderers of its culling mask into its target texture or the
// screen, and converts between world, viewport and screen coordinates.
//
// Cameras render in ascending depth during the frame's camera step (each camera that is
// enabled on an active object), or at once through Render(). Screen coordinates are pixels of
// the camera's target with the origin at the bottom-left; viewport coordinates run 0..1 over
// the camera's rectangle; z of a screen or viewport point is the distance in front of the
// camera in world units. The main camera is the first enabled one tagged "MainCamera", else
// the first enabled one.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"

namespace engine {

class RenderTexture;

// What a camera clears before drawing.
enum class CameraClearFlags {
    Skybox,      // colour (with the background colour: there is no sky) and depth
    SolidColor,  // colour and depth
    Depth,       // depth only
    Nothing,     // nothing
};

class Camera : public CopyableComponent<Camera> {
public:
    Camera() = default;
    Camera(const Camera& other);

    // ---- Projection ------------------------------------------------------------------------

    bool Orthographic() const { return orthographic; }
    void SetOrthographic(bool value) { orthographic = value; }
    float OrthographicSize() const { return orthographicSize; }   // half the view height
    void SetOrthographicSize(float value) { orthographicSize = value; }
    float FieldOfView() const { return fieldOfView; }              // vertical, degrees
    void SetFieldOfView(float value) { fieldOfView = value; }
    float NearClipPlane() const { return nearClip; }
    void SetNearClipPlane(float value) { nearClip = value; }
    float FarClipPlane() const { return farClip; }
    void SetFarClipPlane(float value) { farClip = value; }
    float Aspect() const;                                          // width / height of the view

    // ---- Clearing and selection ------------------------------------------------------------

    CameraClearFlags ClearFlags() const { return clearFlags; }
    void SetClearFlags(CameraClearFlags value) { clearFlags = value; }
    Color BackgroundColor() const { return background; }
    void SetBackgroundColor(Color value) { background = value; }
    int CullingMask() const { return cullingMask; }                // bit per layer
    void SetCullingMask(int value) { cullingMask = value; }
    float Depth() const { return depth; }                          // render order
    void SetDepth(float value) { depth = value; }
    Rect ViewportRect() const { return rect; }                     // 0..1 of the target
    void SetViewportRect(const Rect& value) { rect = value; }

    // ---- Target ----------------------------------------------------------------------------

    RenderTexture* TargetTexture() const { return target.Get(); }  // null: the screen
    void SetTargetTexture(RenderTexture* value);
    int PixelWidth() const;                                        // of the viewport
    int PixelHeight() const;
    Rect PixelRect() const;                                        // viewport in target pixels

    // ---- Matrices --------------------------------------------------------------------------

    Matrix4x4 WorldToCameraMatrix() const;                         // view matrix (looks down -z)
    Matrix4x4 ProjectionMatrix() const;

    // ---- Conversions -----------------------------------------------------------------------

    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
    Ray ScreenPointToRay(const Vector3& screen) const;
    Ray ViewportPointToRay(const Vector3& viewport) const;

    // ---- Rendering -------------------------------------------------------------------------

    // Clears and draws into the target now.
    void Render();
    // Renders every enabled camera in ascending depth (the frame's camera step).
    static void RenderAll();
    // The main camera, or null.
    static Camera* Main();
    // Enabled cameras in order of enabling.
    static const std::vector<Camera*>& AllCameras();

    void OnEnable() override;
    void OnDisable() override;
    ~Camera() override;

private:
    RenderTexture& TargetOrScreen() const;

    bool orthographic = false;                          // projection kind
    float orthographicSize = 5.0f;                      // half height, world units
    float fieldOfView = 60.0f;                          // vertical degrees
    float nearClip = 0.3f;                              // near plane distance
    float farClip = 1000.0f;                            // far plane distance
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color background{0.19215687f, 0.3019608f, 0.4745098f, 0.0f};  // default blue-grey
    int cullingMask = -1;                               // every layer
    float depth = 0.0f;                                 // render order
    Rect rect{0.0f, 0.0f, 1.0f, 1.0f};                  // viewport of the target
    Ref<RenderTexture> target;                          // null: screen
};

}  // namespace engine
