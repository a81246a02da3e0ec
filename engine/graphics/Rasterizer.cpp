// Rasterizer: clipping, triangle setup, banded span filling, kernel calls and blending.
//
// Per triangle the setup computes integer edge equations (1/256 pixel) and float planes for
// 1/w, u/w, v/w, colour/w and depth. Per row the covered span comes from the three edge
// equations by exact integer division (no per-pixel edge tests); per span the attributes are
// stepped along the row into scratch arrays, the depth test splits the span into runs, and each
// run goes to the kernel once and is then blended into the target.
#include "engine/graphics/Rasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/graphics/Graphics.h"
#include "engine/graphics/PixelSpan.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/WorkerPool.h"

namespace engine {

namespace {

constexpr std::int64_t kSubpixel = 256;   // fixed-point steps per pixel
constexpr float kGuardBand = 4.0f;        // clip x and y at this many viewport half-sizes
constexpr int kBandRows = 16;             // rows per parallel band
constexpr int kMaxClipVertices = 12;      // a triangle clipped by six planes

// An attribute as a linear function of the pixel position.
struct Plane {
    float c = 0.0f, dx = 0.0f, dy = 0.0f;
    float At(float x, float y) const { return c + dx * x + dy * y; }
};

// A triangle ready for filling.
struct SetupTriangle {
    std::int64_t stepX[3];   // edge value change per pixel to the right
    std::int64_t stepY[3];   // edge value change per row up
    std::int64_t origin[3];  // edge value at pixel (0, 0), fill-rule bias included
    int minX, maxX, minY, maxY;  // covered pixel box, inside the viewport
    Plane invW, uOverW, vOverW, depth;
    Plane color[4];          // r, g, b, a over w (or plain when affine)
    bool affine;             // every vertex has the same w: no per-pixel divide
    bool flatColor;          // every vertex has the same colour
    Color flat;              // that colour
};

// Floor and ceiling of a / b for b > 0.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
std::int64_t CeilDiv(std::int64_t a, std::int64_t b) { return a >= 0 ? (a + b - 1) / b : -((-a) / b); }

// Signed distance of a clip-space vertex to clipping plane `plane` (inside when >= 0).
float PlaneDistance(const ClipVertex& v, int plane) {
    const Vector4& p = v.position;
    switch (plane) {
        case 0: return p.z + p.w;                   // near
        case 1: return p.x + kGuardBand * p.w;      // left guard
        case 2: return kGuardBand * p.w - p.x;      // right guard
        case 3: return p.y + kGuardBand * p.w;      // bottom guard
        case 4: return kGuardBand * p.w - p.y;      // top guard
        default: return p.w - 1e-6f;                // in front of the eye
    }
}

// The point between a and b at t, every attribute interpolated.
ClipVertex Between(const ClipVertex& a, const ClipVertex& b, float t) {
    ClipVertex r;
    r.position = Vector4(a.position.x + (b.position.x - a.position.x) * t, a.position.y + (b.position.y - a.position.y) * t,
                         a.position.z + (b.position.z - a.position.z) * t, a.position.w + (b.position.w - a.position.w) * t);
    r.u = a.u + (b.u - a.u) * t;
    r.v = a.v + (b.v - a.v) * t;
    r.color = Color::LerpUnclamped(a.color, b.color, t);
    return r;
}

// Sutherland-Hodgman against all planes; returns the vertex count of the clipped polygon.
int ClipPolygon(ClipVertex* polygon, int count) {
    ClipVertex scratch[kMaxClipVertices];
    for (int plane = 0; plane < 6 && count >= 3; ++plane) {
        int out = 0;
        for (int i = 0; i < count; ++i) {
            const ClipVertex& a = polygon[i];
            const ClipVertex& b = polygon[(i + 1) % count];
            const float da = PlaneDistance(a, plane), db = PlaneDistance(b, plane);
            if (da >= 0.0f && out < kMaxClipVertices) scratch[out++] = a;
            if ((da >= 0.0f) != (db >= 0.0f) && out < kMaxClipVertices) scratch[out++] = Between(a, b, da / (da - db));
        }
        count = out;
        std::copy(scratch, scratch + count, polygon);
    }
    return count;
}

// True when the vertex needs no clipping.
bool InsideAll(const ClipVertex& v) {
    for (int plane = 0; plane < 6; ++plane)
        if (PlaneDistance(v, plane) < 0.0f) return false;
    return true;
}

// A screen-space vertex: position, depth, 1/w and the attributes.
struct ScreenVertex {
    float x, y, depth, invW;
    float u, v;
    Color color;
};

// Fits a plane through three values at three screen points.
Plane FitPlane(const ScreenVertex* s, float f0, float f1, float f2, float inverseDet) {
    const float x10 = s[1].x - s[0].x, y10 = s[1].y - s[0].y;
    const float x20 = s[2].x - s[0].x, y20 = s[2].y - s[0].y;
    Plane p;
    p.dx = ((f1 - f0) * y20 - (f2 - f0) * y10) * inverseDet;
    p.dy = ((f2 - f0) * x10 - (f1 - f0) * x20) * inverseDet;
    p.c = f0 - p.dx * s[0].x - p.dy * s[0].y;
    return p;
}

// Projects, culls and sets up one clipped triangle; false when nothing is left to fill.
bool Setup(const ClipVertex& a, const ClipVertex& b, const ClipVertex& c, const Viewport& viewport, CullMode cull,
           SetupTriangle& t) {
    ScreenVertex s[3];
    const ClipVertex* in[3] = {&a, &b, &c};
    std::int64_t fx[3], fy[3];
    for (int i = 0; i < 3; ++i) {
        const Vector4& p = in[i]->position;
        const float invW = 1.0f / p.w;
        s[i].x = static_cast<float>(viewport.x) + (p.x * invW * 0.5f + 0.5f) * static_cast<float>(viewport.width);
        s[i].y = static_cast<float>(viewport.y) + (p.y * invW * 0.5f + 0.5f) * static_cast<float>(viewport.height);
        s[i].depth = p.z * invW * 0.5f + 0.5f;
        s[i].invW = invW;
        s[i].u = in[i]->u;
        s[i].v = in[i]->v;
        s[i].color = in[i]->color;
        fx[i] = static_cast<std::int64_t>(std::llround(s[i].x * kSubpixel));
        fy[i] = static_cast<std::int64_t>(std::llround(s[i].y * kSubpixel));
    }
    const std::int64_t area = (fx[1] - fx[0]) * (fy[2] - fy[0]) - (fy[1] - fy[0]) * (fx[2] - fx[0]);
    if (area == 0) return false;
    // Clockwise on screen (negative area with y up) faces the camera.
    if (cull == CullMode::Back && area > 0) return false;
    if (area < 0) {
        std::swap(s[1], s[2]);
        std::swap(fx[1], fx[2]);
        std::swap(fy[1], fy[2]);
    }
    for (int k = 0; k < 3; ++k) {
        const int i = k, j = (k + 1) % 3;
        const std::int64_t dx = fx[j] - fx[i], dy = fy[j] - fy[i];
        // Top-left rule for a counter-clockwise triangle with y up: left edges run down,
        // top edges run left; pixels exactly on other edges belong to the neighbour.
        const bool topLeft = dy < 0 || (dy == 0 && dx < 0);
        t.stepX[k] = -dy * kSubpixel;
        t.stepY[k] = dx * kSubpixel;
        t.origin[k] = dx * (kSubpixel / 2 - fy[i]) - dy * (kSubpixel / 2 - fx[i]) - (topLeft ? 0 : 1);
    }
    const std::int64_t minFx = std::min({fx[0], fx[1], fx[2]}), maxFx = std::max({fx[0], fx[1], fx[2]});
    const std::int64_t minFy = std::min({fy[0], fy[1], fy[2]}), maxFy = std::max({fy[0], fy[1], fy[2]});
    t.minX = static_cast<int>(std::max<std::int64_t>(viewport.x, FloorDiv(minFx, kSubpixel)));
    t.maxX = static_cast<int>(std::min<std::int64_t>(viewport.x + viewport.width - 1, FloorDiv(maxFx, kSubpixel)));
    t.minY = static_cast<int>(std::max<std::int64_t>(viewport.y, FloorDiv(minFy, kSubpixel)));
    t.maxY = static_cast<int>(std::min<std::int64_t>(viewport.y + viewport.height - 1, FloorDiv(maxFy, kSubpixel)));
    if (t.minX > t.maxX || t.minY > t.maxY) return false;

    const float det = (s[1].x - s[0].x) * (s[2].y - s[0].y) - (s[2].x - s[0].x) * (s[1].y - s[0].y);
    if (det == 0.0f) return false;
    const float inverseDet = 1.0f / det;
    t.affine = s[0].invW == s[1].invW && s[1].invW == s[2].invW;
    t.flatColor = s[0].color == s[1].color && s[1].color == s[2].color;
    t.flat = s[0].color;
    // Affine triangles interpolate the attributes themselves; others interpolate them over w.
    float weight[3];
    for (int i = 0; i < 3; ++i) weight[i] = t.affine ? 1.0f : s[i].invW;
    t.depth = FitPlane(s, s[0].depth, s[1].depth, s[2].depth, inverseDet);
    t.invW = FitPlane(s, s[0].invW, s[1].invW, s[2].invW, inverseDet);
    t.uOverW = FitPlane(s, s[0].u * weight[0], s[1].u * weight[1], s[2].u * weight[2], inverseDet);
    t.vOverW = FitPlane(s, s[0].v * weight[0], s[1].v * weight[1], s[2].v * weight[2], inverseDet);
    if (!t.flatColor) {
        for (int ch = 0; ch < 4; ++ch)
            t.color[ch] = FitPlane(s, s[0].color[ch] * weight[0], s[1].color[ch] * weight[1],
                                   s[2].color[ch] * weight[2], inverseDet);
    }
    return true;
}

// Everything one band needs to fill rows.
struct DrawJob {
    RenderTexture* target;
    const ShaderPass* pass;
    const KernelContext* context;
    const std::vector<SetupTriangle>* triangles;
    Viewport viewport;
};

// Fills row y of triangle t.
void FillRow(const DrawJob& job, const SetupTriangle& t, int y, SpanScratch& scratch) {
    int lo = t.minX, hi = t.maxX;
    for (int k = 0; k < 3; ++k) {
        const std::int64_t value = t.origin[k] + t.stepY[k] * y;  // at x = 0
        const std::int64_t step = t.stepX[k];
        if (step > 0) {
            const std::int64_t first = CeilDiv(-value, step);
            if (first > lo) lo = static_cast<int>(std::min<std::int64_t>(first, hi + 1));
        } else if (step < 0) {
            const std::int64_t last = FloorDiv(value, -step);
            if (last < hi) hi = static_cast<int>(std::max<std::int64_t>(last, lo - 1));
        } else if (value < 0) {
            return;
        }
    }
    if (lo > hi) return;
    const int count = hi - lo + 1;
    scratch.Reserve(count);
    const float py = static_cast<float>(y) + 0.5f;
    const float px = static_cast<float>(lo) + 0.5f;

    // Depth: test first, so the kernel runs only on visible runs.
    float* depthRow = job.target->DepthData() != nullptr
                          ? job.target->DepthData() + static_cast<std::size_t>(y) * job.target->Width()
                          : nullptr;
    float* depth = scratch.depth.data();
    std::uint8_t* visible = scratch.visible.data();
    {
        float d = t.depth.At(px, py);
        const float dd = t.depth.dx;
        const bool test = job.pass->depthTest && depthRow != nullptr;
        for (int i = 0; i < count; ++i, d += dd) {
            depth[i] = d;
            visible[i] = d >= 0.0f && d <= 1.0f && (!test || d <= depthRow[lo + i]);
        }
    }

    // Attributes along the span.
    float* u = scratch.u.data();
    float* v = scratch.v.data();
    Color* color = scratch.color.data();
    if (t.affine) {
        // The planes hold the attributes themselves.
        float uu = t.uOverW.At(px, py), vv = t.vOverW.At(px, py);
        const float du = t.uOverW.dx, dv = t.vOverW.dx;
        for (int i = 0; i < count; ++i, uu += du, vv += dv) {
            u[i] = uu;
            v[i] = vv;
        }
        if (t.flatColor) {
            std::fill(color, color + count, t.flat);
        } else {
            float c[4], dc[4];
            for (int ch = 0; ch < 4; ++ch) {
                c[ch] = t.color[ch].At(px, py);
                dc[ch] = t.color[ch].dx;
            }
            for (int i = 0; i < count; ++i) {
                color[i] = Color(c[0], c[1], c[2], c[3]);
                for (int ch = 0; ch < 4; ++ch) c[ch] += dc[ch];
            }
        }
    } else {
        float iw = t.invW.At(px, py), uw = t.uOverW.At(px, py), vw = t.vOverW.At(px, py);
        const float diw = t.invW.dx, duw = t.uOverW.dx, dvw = t.vOverW.dx;
        float* wOf = scratch.w.data();
        for (int i = 0; i < count; ++i, iw += diw, uw += duw, vw += dvw) {
            const float w = 1.0f / iw;
            wOf[i] = w;
            u[i] = uw * w;
            v[i] = vw * w;
        }
        if (t.flatColor) {
            std::fill(color, color + count, t.flat);
        } else {
            float c[4], dc[4];
            for (int ch = 0; ch < 4; ++ch) {
                c[ch] = t.color[ch].At(px, py);
                dc[ch] = t.color[ch].dx;
            }
            for (int i = 0; i < count; ++i) {
                const float w = wOf[i];
                color[i] = Color(c[0] * w, c[1] * w, c[2] * w, c[3] * w);
                for (int ch = 0; ch < 4; ++ch) c[ch] += dc[ch];
            }
        }
    }

    // Runs of visible pixels: kernel, blend, depth write.
    Color32* targetRow = job.target->Row(y);
    const bool writeDepth = job.pass->depthWrite && depthRow != nullptr;
    for (int start = 0; start < count;) {
        if (!visible[start]) {
            ++start;
            continue;
        }
        int end = start + 1;
        while (end < count && visible[end]) ++end;
        FragmentSpan span;
        span.x = lo + start;
        span.y = y;
        span.count = end - start;
        span.u = u + start;
        span.v = v + start;
        span.color = color + start;
        span.out = scratch.out.data() + start;
        job.pass->kernel(*job.context, span);
        WriteSpan(targetRow + span.x, span.out, span.count, job.pass->blend);
        if (writeDepth) std::copy(depth + start, depth + end, depthRow + span.x);
        start = end;
    }
}

// Fills the rows y0..y1-1 of every triangle, in order.
void FillBand(const DrawJob& job, int y0, int y1) {
    SpanScratch& scratch = SpanScratch::ForThisThread();
    for (const SetupTriangle& t : *job.triangles) {
        const int from = std::max(y0, t.minY), to = std::min(y1 - 1, t.maxY);
        for (int y = from; y <= to; ++y) FillRow(job, t, y, scratch);
    }
}

}  // namespace

// Sets every triangle up on the calling thread, then fills bands in parallel.
void Rasterizer::DrawTriangles(RenderTexture& target, const Viewport& viewportValue, const ShaderPass& pass,
                               const KernelContext& context, const ClipVertex* vertices, int vertexCount,
                               const int* indices, int indexCount) {
    if (pass.kernel == nullptr || vertices == nullptr || indices == nullptr) return;
    target.EnsureCreated();
    Viewport viewport = viewportValue;
    const int x0 = std::max(0, viewport.x), y0 = std::max(0, viewport.y);
    const int x1 = std::min(target.Width(), viewport.x + viewport.width);
    const int y1 = std::min(target.Height(), viewport.y + viewport.height);
    if (x1 <= x0 || y1 <= y0) return;

    static thread_local std::vector<SetupTriangle> triangles;
    triangles.clear();
    for (int i = 0; i + 2 < indexCount; i += 3) {
        const int ia = indices[i], ib = indices[i + 1], ic = indices[i + 2];
        if (ia < 0 || ib < 0 || ic < 0 || ia >= vertexCount || ib >= vertexCount || ic >= vertexCount) continue;
        const ClipVertex& a = vertices[ia];
        const ClipVertex& b = vertices[ib];
        const ClipVertex& c = vertices[ic];
        if (InsideAll(a) && InsideAll(b) && InsideAll(c)) {
            SetupTriangle t;
            if (Setup(a, b, c, viewport, pass.cull, t)) {
                t.minX = std::max(t.minX, x0);
                t.maxX = std::min(t.maxX, x1 - 1);
                t.minY = std::max(t.minY, y0);
                t.maxY = std::min(t.maxY, y1 - 1);
                if (t.minX <= t.maxX && t.minY <= t.maxY) triangles.push_back(t);
            }
            continue;
        }
        ClipVertex polygon[kMaxClipVertices] = {a, b, c};
        const int count = ClipPolygon(polygon, 3);
        for (int k = 1; k + 1 < count; ++k) {
            SetupTriangle t;
            if (!Setup(polygon[0], polygon[k], polygon[k + 1], viewport, pass.cull, t)) continue;
            t.minX = std::max(t.minX, x0);
            t.maxX = std::min(t.maxX, x1 - 1);
            t.minY = std::max(t.minY, y0);
            t.maxY = std::min(t.maxY, y1 - 1);
            if (t.minX <= t.maxX && t.minY <= t.maxY) triangles.push_back(t);
        }
    }
    if (triangles.empty()) return;

    int minY = y1, maxY = y0 - 1;
    for (const SetupTriangle& t : triangles) {
        minY = std::min(minY, t.minY);
        maxY = std::max(maxY, t.maxY);
    }
    const DrawJob job{&target, &pass, &context, &triangles, viewport};
    const int rows = maxY - minY + 1;
    const int bands = (rows + kBandRows - 1) / kBandRows;
    Graphics::Workers().Run(bands, [&](int band) {
        const int from = minY + band * kBandRows;
        FillBand(job, from, std::min(from + kBandRows, maxY + 1));
    });
}

}  // namespace engine
