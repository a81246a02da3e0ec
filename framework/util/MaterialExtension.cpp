// framework/util/MaterialExtension.cpp - light-map texture lookups
#include "framework/util/MaterialExtension.h"

// Whether the material has an ambient-occlusion texture property.
bool MaterialExtension::IsAOMaterial(const engine::Material* mat) { return mat->HasProperty(AO_KEY); }

// "_Lightmap" first, then "_AO".
engine::Texture* MaterialExtension::GetLightmapTexture(const engine::Material* mat) {
    if (mat->HasProperty(LIGHTMAP_KEY)) return mat->GetTexture(LIGHTMAP_KEY);
    if (mat->HasProperty(AO_KEY)) return mat->GetTexture(AO_KEY);
    return nullptr;
}

// Into "_Lightmap" if the material has it, else "_AO", else nowhere.
void MaterialExtension::SetLightmapTexture(engine::Material* mat, engine::Texture* texture) {
    if (mat->HasProperty(LIGHTMAP_KEY)) mat->SetTexture(LIGHTMAP_KEY, texture);
    else if (mat->HasProperty(AO_KEY)) mat->SetTexture(AO_KEY, texture);
}
