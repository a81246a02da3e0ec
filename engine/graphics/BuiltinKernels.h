// BuiltinKernels: the kernels of the built-in shaders, named so that the rasterizer can
// recognise them and fill their spans with integer code instead of calling them.
//
// Each kernel stays the reference for what its fast path draws.
#pragma once

#include "engine/graphics/KernelContext.h"

namespace engine::builtin {

void UnlitTextureKernel(const KernelContext& context, const FragmentSpan& span);   // _Color x _MainTex
void UnlitColorKernel(const KernelContext& context, const FragmentSpan& span);     // _Color
void TintedTextureKernel(const KernelContext& context, const FragmentSpan& span);  // vertex colour x _Color x _MainTex
void CopyKernel(const KernelContext& context, const FragmentSpan& span);           // _MainTex as it is

}  // namespace engine::builtin
