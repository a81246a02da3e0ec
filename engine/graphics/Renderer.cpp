// Renderer: materials, overrides, sorting and the list of enabled renderers.
#include "engine/graphics/Renderer.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/graphics/AssetStore.h"

namespace engine {

namespace {

// Holds plain pointers and owns nothing, so a renderer must take itself out before its memory
// goes. The list is built on the first call.
std::vector<Renderer*>& EnabledList() {
    static std::vector<Renderer*> list;
    return list;
}

}  // namespace

// ---- Construction --------------------------------------------------------------------------

// A copy shares the materials; own copies stay with the original.
Renderer::Renderer(const Renderer& other)
    : Component(other), materials(other.materials), overrides(other.overrides),
      sortingLayerId(other.sortingLayerId), sortingOrder(other.sortingOrder) {}

// Repeats the removal done by OnDisable, so that no dangling pointer stays in the list if the
// object dies while still enabled; with no entry it does nothing.
Renderer::~Renderer() {
    auto& list = EnabledList();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

// ---- Materials -----------------------------------------------------------------------------

engine::Material* Renderer::SharedMaterial() const { return materials.empty() ? nullptr : materials[0].Get(); }

// Replaces slot 0 only and keeps the other slots. A copy made by Material() that is replaced here
// stays in ownMaterials until DropOwnMaterials.
void Renderer::SetSharedMaterial(engine::Material* value) {
    if (materials.empty()) materials.emplace_back(value);
    else materials[0] = Ref<engine::Material>(value);
}

std::vector<engine::Material*> Renderer::SharedMaterials() const {
    std::vector<engine::Material*> list;
    for (const auto& material : materials) list.push_back(material.Get());
    return list;
}

void Renderer::SetSharedMaterials(const std::vector<engine::Material*>& values) {
    materials.clear();
    for (engine::Material* material : values) materials.emplace_back(material);
}

// Copies the first material unless it is already one of ours.
engine::Material* Renderer::Material() {
    engine::Material* shared = SharedMaterial();
    if (shared == nullptr) return nullptr;
    // After the first call slot 0 holds the copy itself, so later calls find it here and return it
    // instead of copying again.
    if (std::find(ownMaterials.begin(), ownMaterials.end(), shared) != ownMaterials.end()) return shared;
    engine::Material* copy = NewAsset<engine::Material>(*shared);
    copy->SetName(shared->Name() + " (Instance)");
    ownMaterials.push_back(copy);
    materials[0] = Ref<engine::Material>(copy);
    return copy;
}

// Own copies of every slot.
std::vector<engine::Material*> Renderer::Materials() {
    for (auto& slot : materials) {
        engine::Material* shared = slot.Get();
        // The test looks for copies, not their sources: two slots sharing one material end up with
        // two separate copies.
        if (shared == nullptr || std::find(ownMaterials.begin(), ownMaterials.end(), shared) != ownMaterials.end()) continue;
        engine::Material* copy = NewAsset<engine::Material>(*shared);
        copy->SetName(shared->Name() + " (Instance)");
        ownMaterials.push_back(copy);
        slot = Ref<engine::Material>(copy);
    }
    return SharedMaterials();
}

const engine::Material* Renderer::MaterialFor(int index) const {
    if (materials.empty()) return nullptr;
    // Clamps to the existing slots: with two materials, index 5 gives slot 1 and -3 gives slot 0.
    // Negatives must become 0 before the cast, or they would turn huge and pick the last slot. The
    // empty check above keeps size() - 1 from wrapping.
    const std::size_t slot = std::min(static_cast<std::size_t>(index < 0 ? 0 : index), materials.size() - 1);
    return materials[slot].Get();
}

// Destroys the copies this renderer made.
void Renderer::DropOwnMaterials() {
    for (engine::Material* own : ownMaterials) Object::Destroy(own);
    ownMaterials.clear();
}

// Only the first slot decides the queue; without a material there it is 2000.
int Renderer::RenderQueue() const {
    const engine::Material* first = SharedMaterial();
    return first != nullptr ? first->RenderQueue() : 2000;
}

// ---- Drawing -------------------------------------------------------------------------------

Vector3 Renderer::SortPoint() const { return transform()->Position(); }

// This is the live list, not a snapshot: enabling or disabling a renderer while looping over it
// can invalidate the iterators.
const std::vector<Renderer*>& Renderer::Enabled() { return EnabledList(); }

void Renderer::OnEnable() {
    auto& list = EnabledList();
    // The search keeps a renderer from being listed twice if it is enabled again.
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void Renderer::OnDisable() {
    auto& list = EnabledList();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

// Own copies survive disabling and are dropped only here.
void Renderer::OnDestroy() { DropOwnMaterials(); }

}  // namespace engine
