// framework/util/MaterialExtension.cpp - light-map texture lookups
#include "framework/util/MaterialExtension.h"

bool MaterialExtension::IsAOMaterial(const engine::Material* mat) { return mat->HasProperty(AO_KEY); }

engine::Texture* MaterialExtension::GetLightmapTexture(const engine::Material* mat) {
    if (mat->HasProperty(LIGHTMAP_KEY)) return mat->GetTexture(LIGHTMAP_KEY);
    if (mat->HasProperty(AO_KEY)) return mat->GetTexture(AO_KEY);
    return nullptr;
}

void MaterialExtension::SetLightmapTexture(engine::Material* mat, engine::Texture* texture) {
    if (mat->HasProperty(LIGHTMAP_KEY)) mat->SetTexture(LIGHTMAP_KEY, texture);
    else if (mat->HasProperty(AO_KEY)) mat->SetTexture(AO_KEY, texture);
}
