// SpanKernels: the integer span kernels at each instruction-set level, and the one in use.
//
// The hot span loops (general bilinear and point sampling, tint modulation, alpha and additive
// blending of a texel row, and sprite rows that do all three at once) exist in three versions: portable C++, SSE2 (every x86-64) and AVX2
// (compiled in its own file with -mavx2 -mfma, chosen only when the processor has it). Every
// version gives the same bytes. The level is chosen once, on first use: the best the processor
// supports, or the one the environment variable SNOWPAINT_SIMD names ("portable", "sse2" or
// "avx2"; a level the machine lacks falls back to the best it has). Callers fetch the table
// once per span, never per pixel.
#pragma once

#include <cstdint>

#include "engine/graphics/Texture.h"

namespace engine::spanfill {

struct TexelSource;

// Instruction-set levels of the span kernels, lowest first.
enum class SimdLevel { Portable, Sse2, Avx2 };

// count samples of t at 16.16 texel positions (x + i * dx, y + i * dy) into out. Bilinear
// positions are relative to texel centres.
using SampleFunction = void (*)(const TexelSource& t, std::int64_t x, std::int64_t dx, std::int64_t y, std::int64_t dy,
                                int count, std::uint32_t* out);
// Each channel of count pixels times the tint's channel, over 255, rounded.
using ModulateFunction = void (*)(std::uint32_t* pixels, int count, std::uint32_t tint);
// count source pixels blended into a row of the target.
using BlendFunction = void (*)(Color32* target, const std::uint32_t* source, int count);
// The rows of a sprite: pixel i of target row r (target + r * stride) gets the texel
// texels[rowOffsets[r] + columns[i]] times the tint, blended.
struct SpriteBlock {
    Color32* target = nullptr;               // first pixel of the first row
    int stride = 0;                          // pixels from one target row to the next
    const Color32* texels = nullptr;         // the texture's texels
    const std::int32_t* columns = nullptr;   // the texel column of each pixel of a row
    const std::int32_t* rowOffsets = nullptr;  // the first texel of each row's texture row
    int count = 0;                           // pixels per row
    int rows = 0;                            // rows
    std::uint32_t tint = 0xFFFFFFFFu;        // times every texel (white: none)
};
// A sprite's rows sampled, tinted and blended in one pass.
using SpriteFunction = void (*)(const SpriteBlock& block);

// One level's kernels.
struct SpanKernels {
    SimdLevel level = SimdLevel::Portable;  // which instruction set
    SampleFunction bilinear = nullptr;      // any straight run, rotated and perspective included
    SampleFunction bilinearRow = nullptr;   // dy == 0 over at most 2 * count + 64 columns: vertical first
    SampleFunction point = nullptr;         // nearest texel
    ModulateFunction modulate = nullptr;    // times a constant tint
    BlendFunction blendAlpha = nullptr;     // source over target by source alpha
    BlendFunction blendAdditive = nullptr;  // source times its alpha added, saturating
    SpriteFunction spriteAlpha = nullptr;   // sampled, tinted and blended over in one pass
    SpriteFunction spriteAdditive = nullptr;  // the same, added
};

// True when 32-bit lanes give the same texel positions as 64-bit stepping for every pixel of
// the span, so the vector kernels may step in them; otherwise they hand the span to the
// portable kernels.
bool FitsLanes(const TexelSource& t, std::int64_t x, std::int64_t dx, std::int64_t y, std::int64_t dy, int count);

// The kernels in use.
const SpanKernels& ActiveSpanKernels();
// The kernels of a level, or null when this build or processor has no such level.
const SpanKernels* SpanKernelsFor(SimdLevel level);
// The best level this build and processor support.
SimdLevel BestSimdLevel();
// The level a SNOWPAINT_SIMD value asks for when this machine supports it, else the best one.
SimdLevel ResolveSimdLevel(const char* requested);
// Makes level's kernels the ones in use; false (nothing changed) when it is not supported.
// For tests and measurement; call it while nothing draws.
bool UseSimdLevel(SimdLevel level);
// "portable", "sse2" or "avx2".
const char* SimdLevelName(SimdLevel level);
// The level named (as SimdLevelName writes it); false when the name is none of them.
bool ParseSimdLevel(const char* name, SimdLevel& level);

// The per-level tables (SpanKernels.cpp, SpanKernelsSse2.cpp, SpanKernelsAvx2.cpp), whatever
// the processor; SpanKernelsFor checks that it runs them.
const SpanKernels& PortableSpanKernels();
const SpanKernels* Sse2SpanKernels();  // null off x86-64
const SpanKernels* Avx2SpanKernels();  // null when the build has no AVX2 kernels

}  // namespace engine::spanfill
