// game/SnowShaders.h - the two kernels of the snow field: the brush that paints strokes into
// the melt mask and the coverage painting, and the surface that shows the snow
//
// Both register by name at static initialisation (find them with engine::Shader::Find).
//
// Brush ("Snowpaint/Brush"), run as a full-texture blit, pass 0: every pixel is the source
// ("_MainTex") unchanged, except within "_BrushSize" / 2 (texture-coordinate units) of the
// segment from ("_BrushPos".z, .w) to ("_BrushPos".x, .y), where red and alpha become
// max(source, stroke); the stroke is 1 inside and falls off over the outer kBrushRimShare of the
// radius, and is at least one byte step wherever a pixel's centre lies inside the radius, so
// "red above zero" marks exactly the pixels the brush touched. Equal points make a dot. The pass
// declares the stroke's bounding box as its Blit bounds, so a stroke costs in proportion to the
// brush, not the canvas.
//
// Surface ("Snowpaint/Snow Surface"), pass 0, for the snow field's mesh: the snow colour
// ("_SnowTex", near white when unset) lit through "_NormalMap" by a fixed light, with cool blue in
// the shade; the dotted drawing ("_MainTex") over it; melt from "_DrawMaskTex" red in warm yellow,
// darker where red is mid (the rim of a stroke), the grain still showing; dots under melt turn
// warm amber, so covered dots read as filled in. The look depends only on the canvas
// coordinates, so the snow composes it once into a canvas-sized texture (ComposeSurface) and
// binds that as "_SurfaceTex": while one is bound the kernel only samples it, which costs a
// small fraction of the look per pixel. The contract's inputs stay bound and define the look.
#pragma once

#include "engine/graphics/Texture.h"

namespace engine {
class Material;
class MaterialPropertyBlock;
}  // namespace engine

namespace Snowpaint {

struct SnowShaders {
    static constexpr const char* Brush = "Snowpaint/Brush";            // the stroke kernel
    static constexpr const char* Surface = "Snowpaint/Snow Surface";   // the snow field's look
    static constexpr const char* SurfaceCache = "_SurfaceTex";         // the composed look, when bound
    static constexpr float kBrushRimShare = 0.35f;                     // soft outer share of the radius

    // Writes the surface's look (as the kernel draws it without "_SurfaceTex") for the inputs of
    // `material` and `overrides` (which may be null) into the texels of `rect` of `target`, at
    // their centres; target has the canvas size. Rows run on the device's workers. Main thread.
    // The lit snow of every texel (normal map and snow texture) is kept from one call to the
    // next while those textures (by content version) and the size stay, so a level's start and a
    // stroke's box look up only the mask and the drawing; rows without melt or ink, and the
    // columns far from ink, are the kept snow as it is.
    static void ComposeSurface(const engine::Material& material, const engine::MaterialPropertyBlock* overrides,
                               engine::Texture& target, const engine::PixelRect& rect);
};

}  // namespace Snowpaint
