// Shader: a named C++ kernel that colours spans of pixels, with its fixed render state.
//
// The graphics device is the CPU, so a "shader" is a table of passes; each pass holds one
// kernel (a plain function pointer called once per span of pixels on a row, never per pixel)
// and the blend, depth and culling state the rasterizer applies around it. Kernels register by
// name at static initialisation (ShaderRegistration below) and are found with Shader::Find.
// Property names resolve to small integer ids once (Shader::PropertyToID); materials and
// kernels look properties up by id.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/graphics/KernelContext.h"
#include "engine/graphics/PropertyTable.h"
#include "engine/graphics/Texture.h"

namespace engine {

// How a pass combines its output with the target.
enum class BlendMode {
    Opaque,    // dst = src
    Alpha,     // dst = src * src.a + dst * (1 - src.a)
    Additive,  // dst = src * src.a + dst
};

// Which triangles a pass skips.
enum class CullMode {
    Off,   // draw both sides
    Back,  // skip triangles facing away from the camera
};

// The kernel of a pass: fills span.out[0..count) from the span's interpolated inputs.
using SpanKernel = void (*)(const KernelContext& context, const FragmentSpan& span);

// The bounds of a pass: the pixels of a width x height Blit target that the kernel may change,
// for the material values in `context` (its main texture is the Blit's source).
//
// Promise made by the pass: for every pixel outside the returned rectangle the kernel outputs
// exactly the source texel under that pixel (it copies the source there). Graphics::Blit then
// copies those pixels (sharing the source's storage when it can) and runs the kernel only
// inside the rectangle, so a brush stroke costs in proportion to the brush, not the canvas.
// Return PixelRect::Whole(width, height) when the pass cannot tell, and an empty rectangle
// when nothing changes (a stroke off the canvas). The result is clipped to the target.
// PixelRect::FromUv turns a box in texture coordinates into covering pixels, for example for
// a stroke from (z, w) to (x, y) of "_BrushPos" with radius r:
//
//     PixelRect StrokeBounds(const KernelContext& c, int width, int height) {
//         const Vector4 p = c.GetVector(BrushPosId());
//         const float r = c.GetFloat(BrushSizeId());
//         return PixelRect::FromUv(std::min(p.x, p.z) - r, std::min(p.y, p.w) - r,
//                                  std::max(p.x, p.z) + r, std::max(p.y, p.w) + r, width, height);
//     }
//     const ShaderRegistration brush("Game/Brush",
//         {{{BrushKernel, BlendMode::Opaque, false, false, CullMode::Off, StrokeBounds}}, {...}});
//
// Blit honours the bounds only for opaque passes whose source has the target's size (any other
// Blit runs the kernel everywhere); drawing meshes ignores them.
using BoundsFn = PixelRect (*)(const KernelContext& context, int width, int height);

// One pass: a kernel and the fixed-function state around it.
struct ShaderPass {
    SpanKernel kernel = nullptr;          // the fragment program
    BlendMode blend = BlendMode::Opaque;  // how output meets the target
    bool depthTest = true;                // skip pixels behind what is already drawn
    bool depthWrite = true;               // record this pass's depth
    CullMode cull = CullMode::Back;       // which faces are skipped
    BoundsFn bounds = nullptr;            // pixels a Blit may change (null: all of them)
};

// A property the shader declares, with the value a new material starts with.
struct ShaderProperty {
    std::string name;                        // "_MainTex", "_Color", ...
    PropertyType type = PropertyType::Float; // its kind
    Vector4 defaultValue;                    // a float's default is defaultValue.x; textures start empty
};

// Everything that defines a shader.
struct ShaderDesc {
    std::vector<ShaderPass> passes;          // pass 0 first
    std::vector<ShaderProperty> properties;  // declared properties
    int renderQueue = 2000;                  // opaque 2000, transparent 3000
};

class Shader : public Object {
public:
    // A shader named `name` made of `desc`.
    Shader(const std::string& name, ShaderDesc desc);

    // ---- Lookup ----------------------------------------------------------------------------

    // The registered shader of that name, or nullptr.
    static Shader* Find(const std::string& name);
    // Registers (or replaces the description of) a shader under its name; the registry owns it.
    static Shader* Register(const std::string& name, ShaderDesc desc);
    // The id of a property name, the same for the whole run ("_MainTex" -> some int).
    static int PropertyToID(const std::string& name);
    // The name of a property id ("" for an unknown id).
    static const std::string& PropertyName(int id);

    // ---- Passes ----------------------------------------------------------------------------

    int PassCount() const { return static_cast<int>(desc.passes.size()); }       // number of passes
    const ShaderPass* Pass(int index) const;                                      // nullptr when out of range
    int RenderQueue() const { return desc.renderQueue; }                          // draw order among renderers
    bool IsSupported() const { return !desc.passes.empty(); }                     // has a pass to run

    // ---- Declared properties ---------------------------------------------------------------

    const std::vector<ShaderProperty>& Properties() const { return desc.properties; }
    bool DeclaresProperty(int id) const;                                          // listed in Properties()
    void Redefine(ShaderDesc value);                                              // replaces passes and properties

protected:
    void DestroyNow() override;

private:
    ShaderDesc desc;                 // passes, properties, queue
    std::vector<int> propertyIds;    // ids of desc.properties, same order
};

// Registers a shader from a static object in a .cpp: `static ShaderRegistration r("Name", desc);`
struct ShaderRegistration {
    ShaderRegistration(const std::string& name, ShaderDesc desc) { Shader::Register(name, std::move(desc)); }
};

}  // namespace engine
