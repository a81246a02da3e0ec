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

// One pass: a kernel and the fixed-function state around it.
struct ShaderPass {
    SpanKernel kernel = nullptr;          // the fragment program
    BlendMode blend = BlendMode::Opaque;  // how output meets the target
    bool depthTest = true;                // skip pixels behind what is already drawn
    bool depthWrite = true;               // record this pass's depth
    CullMode cull = CullMode::Back;       // which faces are skipped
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
