// A small scene both backends draw: a perspective camera into the screen, a textured quad
// whose four corners differ (so a flipped or mirrored frame shows), a plain coloured quad,
// and a canvas with an image near the top-left corner and a line of text.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/MeshFilter.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace backendtest {

// Colours the tests look for.
inline const engine::Color kBackground{0.1f, 0.15f, 0.3f, 1.0f};
inline const engine::Color kImageColor{0.2f, 0.8f, 0.3f, 1.0f};
inline const engine::Color kQuadColor{1.0f, 0.5f, 0.0f, 1.0f};

// The assets of the scene; objects live in the world and go with it. Keep this alive longer
// than the world (declare it before the backend).
struct TestScene {
    std::unique_ptr<engine::Texture2D> corners;   // red, green / blue, white
    std::vector<std::unique_ptr<engine::Mesh>> meshes;
    std::vector<std::unique_ptr<engine::Material>> materials;

    // Builds the scene in the current world.
    void Build() {
        using namespace engine;
        SceneObject* eye = SceneObject::Create("camera");
        eye->transform()->SetPosition(Vector3(0, 0, -10));
        Camera* camera = eye->AddComponent<Camera>();
        camera->SetClearFlags(CameraClearFlags::SolidColor);
        camera->SetBackgroundColor(kBackground);
        camera->SetFieldOfView(60.0f);

        corners = std::make_unique<Texture2D>(2, 2);
        corners->SetPixel(0, 0, Color::red());
        corners->SetPixel(1, 0, Color::green());
        corners->SetPixel(0, 1, Color::blue());
        corners->SetPixel(1, 1, Color::white());
        corners->SetFilterMode(FilterMode::Point);
        corners->SetWrapMode(TextureWrapMode::Clamp);
        AddQuad("Unlit/Texture", corners.get(), Color::white(), Vector3(-2.0f, 0.5f, 0), 4.0f, 4.0f);
        AddQuad("Unlit/Color", nullptr, kQuadColor, Vector3(3.0f, -1.5f, 0), 3.0f, 2.0f);

        SceneObject* root = SceneObject::CreateWith<RectTransform>("canvas");
        Canvas* canvas = root->AddComponent<Canvas>();
        canvas->SetScaleMode(CanvasScaleMode::ConstantPixelSize);
        canvas->SetScaleFactor(1.0f);
        Image* image = AddRect(root, Vector2(0, 1), Vector2(12, -10), Vector2(60, 40))->AddComponent<Image>();
        image->SetColor(kImageColor);
        Text* text = AddRect(root, Vector2(0, 0), Vector2(12, 8), Vector2(200, 30))->AddComponent<Text>();
        text->SetText("Snow 42");
        text->SetFontSize(22);
        text->SetColor(Color::white());
    }

private:
    // A quad object with its own mesh and material.
    void AddQuad(const char* shader, engine::Texture* texture, engine::Color color, engine::Vector3 at, float width,
                 float height) {
        using namespace engine;
        auto& mesh = meshes.emplace_back(std::make_unique<Mesh>());
        mesh->SetQuad(width, height);
        auto& material = materials.emplace_back(std::make_unique<Material>(Shader::Find(shader)));
        material->SetMainTexture(texture);
        material->SetColor(color);
        SceneObject* object = SceneObject::Create("quad");
        object->transform()->SetPosition(at);
        object->AddComponent<MeshFilter>()->SetSharedMesh(mesh.get());
        object->AddComponent<MeshRenderer>()->SetSharedMaterial(material.get());
    }

    // A rectangle anchored at one corner of the canvas, pivot on that corner.
    static engine::SceneObject* AddRect(engine::SceneObject* parent, engine::Vector2 corner, engine::Vector2 offset,
                                        engine::Vector2 size) {
        using namespace engine;
        SceneObject* object = SceneObject::CreateWith<RectTransform>("rect", parent->transform());
        auto* rect = static_cast<RectTransform*>(object->transform());
        rect->SetAnchors(corner, corner);
        rect->SetPivot(corner);
        rect->SetAnchoredPosition(offset);
        rect->SetSizeDelta(size);
        return object;
    }
};

}  // namespace backendtest
