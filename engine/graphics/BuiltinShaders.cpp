// The built-in kernels: unlit texture and colour, alpha-blended and additive particles, the
// interface kernel, and a plain copy for blits. They register by name at static initialisation.
#include "engine/graphics/BuiltinKernels.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/Texture.h"

namespace engine {

namespace {

// Texture coordinates with the main texture's tiling and offset.
inline float TileU(const KernelContext& c, float u) { return u * c.mainTextureST.x + c.mainTextureST.z; }
inline float TileV(const KernelContext& c, float v) { return v * c.mainTextureST.y + c.mainTextureST.w; }

}  // namespace

namespace builtin {

// _Color x _MainTex.
void UnlitTextureKernel(const KernelContext& context, const FragmentSpan& span) {
    const Texture* texture = context.mainTexture;
    const Color tint = context.mainColor;
    if (texture == nullptr || !texture->HasPixels()) {
        for (int i = 0; i < span.count; ++i) span.out[i] = tint;
        return;
    }
    for (int i = 0; i < span.count; ++i)
        span.out[i] = tint * texture->Sample(TileU(context, span.u[i]), TileV(context, span.v[i]));
}

// _Color only.
void UnlitColorKernel(const KernelContext& context, const FragmentSpan& span) {
    const Color tint = context.mainColor;
    for (int i = 0; i < span.count; ++i) span.out[i] = tint;
}

// Vertex colour x _Color x _MainTex: particles and interface images.
void TintedTextureKernel(const KernelContext& context, const FragmentSpan& span) {
    const Texture* texture = context.mainTexture;
    const Color tint = context.mainColor;
    if (texture == nullptr || !texture->HasPixels()) {
        for (int i = 0; i < span.count; ++i) span.out[i] = tint * span.color[i];
        return;
    }
    for (int i = 0; i < span.count; ++i)
        span.out[i] = tint * span.color[i] * texture->Sample(TileU(context, span.u[i]), TileV(context, span.v[i]));
}

// _MainTex as it is.
void CopyKernel(const KernelContext& context, const FragmentSpan& span) {
    const Texture* texture = context.mainTexture;
    for (int i = 0; i < span.count; ++i) span.out[i] = SampleOrWhite(texture, span.u[i], span.v[i]);
}

}  // namespace builtin

namespace {

using builtin::CopyKernel;
using builtin::TintedTextureKernel;
using builtin::UnlitColorKernel;
using builtin::UnlitTextureKernel;

// Declared properties of the colour-and-texture kernels.
std::vector<ShaderProperty> TextureAndColor() {
    return {{"_MainTex", PropertyType::Texture, {}},
            {"_Color", PropertyType::Vector, {1.0f, 1.0f, 1.0f, 1.0f}},
            {"_MainTex_ST", PropertyType::Vector, {1.0f, 1.0f, 0.0f, 0.0f}}};
}

// Opaque geometry: depth tested and written, back faces culled.
ShaderPass Opaque(SpanKernel kernel) { return {kernel, BlendMode::Opaque, true, true, CullMode::Back}; }

// Transparent geometry: depth tested, not written, both faces.
ShaderPass Transparent(SpanKernel kernel, BlendMode blend) { return {kernel, blend, true, false, CullMode::Off}; }

const ShaderRegistration unlitTexture("Unlit/Texture", {{Opaque(UnlitTextureKernel)}, TextureAndColor(), 2000});
const ShaderRegistration unlitColor("Unlit/Color",
                                    {{Opaque(UnlitColorKernel)}, {{"_Color", PropertyType::Vector, {1, 1, 1, 1}}}, 2000});
const ShaderRegistration unlitTransparent("Unlit/Transparent",
                                          {{Transparent(UnlitTextureKernel, BlendMode::Alpha)}, TextureAndColor(), 3000});
const ShaderRegistration particlesAlpha("Particles/Alpha Blended",
                                        {{Transparent(TintedTextureKernel, BlendMode::Alpha)}, TextureAndColor(), 3000});
const ShaderRegistration particlesAdditive("Particles/Additive",
                                           {{Transparent(TintedTextureKernel, BlendMode::Additive)}, TextureAndColor(), 3000});
const ShaderRegistration uiDefault("UI/Default",
                                   {{{TintedTextureKernel, BlendMode::Alpha, false, false, CullMode::Off}}, TextureAndColor(), 3000});
const ShaderRegistration blitCopy("Hidden/BlitCopy",
                                  {{{CopyKernel, BlendMode::Opaque, false, false, CullMode::Off}},
                                   {{"_MainTex", PropertyType::Texture, {}}}, 2000});

}  // namespace

}  // namespace engine
