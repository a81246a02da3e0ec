// SpanKernels: the portable table and the choice of the level in use.
//
// The level is chosen on first use from what the processor supports (the compiler's
// __builtin_cpu_supports on x86-64), unless SNOWPAINT_SIMD names one; a named level the machine
// lacks, or a name that is no level, falls back to the best one with a warning in the log.
#include "engine/graphics/SpanKernels.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/graphics/SpanFill.h"
#include "engine/platform/Log.h"

namespace engine::spanfill {

namespace {

// True when the processor (and the system, which must save the wide registers) runs AVX2.
bool ProcessorHasAvx2() {
#if defined(__x86_64__)
    static const bool has = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    return has;
#else
    return false;
#endif
}

// The table in use; null until the first call chooses.
std::atomic<const SpanKernels*> active{nullptr};

// The kernels SNOWPAINT_SIMD asks for.
const SpanKernels* Choose() { return SpanKernelsFor(ResolveSimdLevel(std::getenv("SNOWPAINT_SIMD"))); }

}  // namespace

// Repeat wraps modulo the (power-of-two) size anyway, and clamped coordinates stay far from the
// 32-bit limits between the span's ends. Lanes past the span's end may hold any value; the
// vector kernels clamp or wrap them into the texture and do not store them.
bool FitsLanes(const TexelSource& t, std::int64_t x, std::int64_t dx, std::int64_t y, std::int64_t dy, int count) {
    constexpr std::int64_t kLimit = std::int64_t{1} << 30;
    if (t.width > 32768 || t.height > 32768) return false;
    if (t.repeat) return true;
    if (count > 1 && (dx > kLimit || dx < -kLimit || dy > kLimit || dy < -kLimit)) return false;
    const std::int64_t steps = count > 1 ? count - 1 : 0;
    const std::int64_t xEnd = x + dx * steps, yEnd = y + dy * steps;
    auto inside = [](std::int64_t value) { return value < kLimit && value > -kLimit; };
    return inside(x) && inside(xEnd) && inside(y) && inside(yEnd);
}

// The portable kernels of SpanFill.h.
const SpanKernels& PortableSpanKernels() {
    static const SpanKernels kernels{SimdLevel::Portable, PortableBilinear,   PortableBilinearRow,  PortablePoint,
                                     PortableModulate,   PortableBlendAlpha, PortableBlendAdditive,
                                     PortableSpriteAlpha, PortableSpriteAdditive};
    return kernels;
}

// Chosen once; later calls read one pointer.
const SpanKernels& ActiveSpanKernels() {
    const SpanKernels* kernels = active.load(std::memory_order_acquire);
    if (kernels == nullptr) {
        // Two threads choosing at once choose the same table.
        const SpanKernels* chosen = Choose();
        if (active.compare_exchange_strong(kernels, chosen, std::memory_order_acq_rel)) kernels = chosen;
    }
    return *kernels;
}

// Null for a level the build or the processor lacks.
const SpanKernels* SpanKernelsFor(SimdLevel level) {
    switch (level) {
        case SimdLevel::Portable: return &PortableSpanKernels();
        case SimdLevel::Sse2: return Sse2SpanKernels();
        case SimdLevel::Avx2: return ProcessorHasAvx2() ? Avx2SpanKernels() : nullptr;
    }
    return nullptr;
}

// The highest level with a table.
SimdLevel BestSimdLevel() {
    if (SpanKernelsFor(SimdLevel::Avx2) != nullptr) return SimdLevel::Avx2;
    if (SpanKernelsFor(SimdLevel::Sse2) != nullptr) return SimdLevel::Sse2;
    return SimdLevel::Portable;
}

// Unset or empty: the best level, quietly; anything else unusable: the best, with a warning.
SimdLevel ResolveSimdLevel(const char* requested) {
    const SimdLevel best = BestSimdLevel();
    if (requested == nullptr || *requested == '\0') return best;
    SimdLevel asked = best;
    if (!ParseSimdLevel(requested, asked)) {
        Log::Warning(std::string("SNOWPAINT_SIMD=") + requested + " is not portable, sse2 or avx2; using " + SimdLevelName(best));
        return best;
    }
    if (SpanKernelsFor(asked) == nullptr) {
        Log::Warning(std::string("SNOWPAINT_SIMD=") + requested + " is not supported here; using " + SimdLevelName(best));
        return best;
    }
    return asked;
}

// Swaps the table in use.
bool UseSimdLevel(SimdLevel level) {
    const SpanKernels* kernels = SpanKernelsFor(level);
    if (kernels == nullptr) return false;
    active.store(kernels, std::memory_order_release);
    return true;
}

// The names SNOWPAINT_SIMD takes.
const char* SimdLevelName(SimdLevel level) {
    switch (level) {
        case SimdLevel::Portable: return "portable";
        case SimdLevel::Sse2: return "sse2";
        case SimdLevel::Avx2: return "avx2";
    }
    return "portable";
}

// Exact names only.
bool ParseSimdLevel(const char* name, SimdLevel& level) {
    if (name == nullptr) return false;
    for (SimdLevel candidate : {SimdLevel::Portable, SimdLevel::Sse2, SimdLevel::Avx2})
        if (std::strcmp(name, SimdLevelName(candidate)) == 0) {
            level = candidate;
            return true;
        }
    return false;
}

}  // namespace engine::spanfill
