// DamageBands: a few column spans per band of rows, merged so the record never shrinks.
#include "engine/graphics/DamageBands.h"

#include <algorithm>

namespace engine {

// ---- Record --------------------------------------------------------------------------------

// Every band empty; the vector is resized only for a new height.
void DamageBands::Reset(int widthValue, int heightValue) {
    width = widthValue > 0 ? widthValue : 0;
    height = heightValue > 0 ? heightValue : 0;
    all = false;
    bands.resize(static_cast<std::size_t>((height + kBandRows - 1) / kBandRows));
    for (Band& band : bands) band.count = 0;
}

// The box clipped, then its columns and rows added to every band it crosses.
void DamageBands::Add(int x0, int y0, int x1, int y1) {
    if (all) return;
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, width);
    y1 = std::min(y1, height);
    if (x1 <= x0 || y1 <= y0) return;
    const int first = y0 / kBandRows, last = (y1 - 1) / kBandRows;
    for (int index = first; index <= last; ++index) {
        Band& band = bands[static_cast<std::size_t>(index)];
        const int from = std::max(y0, index * kBandRows), to = std::min(y1, (index + 1) * kBandRows);
        if (band.count == 0) {
            band.y0 = from;
            band.y1 = to;
        } else {
            band.y0 = std::min(band.y0, from);
            band.y1 = std::max(band.y1, to);
        }
        AddSpan(band, x0, x1);
    }
}

// Spans that meet or touch the new one are absorbed into it; a full band then merges the pair
// (old spans and the new one together) with the smallest gap between them. Most boxes of a
// frame (particles over particles) lie inside a span already: those change nothing.
void DamageBands::AddSpan(Band& band, int x0, int x1) {
    for (int i = 0; i < band.count; ++i)
        if (band.spans[i].x0 <= x0 && x1 <= band.spans[i].x1) return;
    for (int i = 0; i < band.count;) {
        const Span& span = band.spans[i];
        if (span.x0 <= x1 && x0 <= span.x1) {
            x0 = std::min(x0, span.x0);
            x1 = std::max(x1, span.x1);
            band.spans[i] = band.spans[--band.count];
            i = 0;  // the grown span may now meet one already passed
        } else {
            ++i;
        }
    }
    if (band.count < kSpansPerBand) {
        band.spans[band.count++] = Span{x0, x1};
        return;
    }
    Span sorted[kSpansPerBand + 1];
    std::copy(band.spans, band.spans + kSpansPerBand, sorted);
    sorted[kSpansPerBand] = Span{x0, x1};
    std::sort(sorted, sorted + kSpansPerBand + 1, [](const Span& a, const Span& b) { return a.x0 < b.x0; });
    int closest = 0;
    for (int i = 1; i < kSpansPerBand; ++i)
        if (sorted[i + 1].x0 - sorted[i].x1 < sorted[closest + 1].x0 - sorted[closest].x1) closest = i;
    sorted[closest].x1 = sorted[closest + 1].x1;
    std::copy(sorted + closest + 2, sorted + kSpansPerBand + 1, sorted + closest + 1);
    std::copy(sorted, sorted + kSpansPerBand, band.spans);
}

// Band by band; a record of another size cannot be laid over this one, so all counts then.
void DamageBands::Merge(const DamageBands& other) {
    if (all) return;
    if (other.all || other.width != width || other.height != height) {
        all = true;
        return;
    }
    for (std::size_t index = 0; index < bands.size(); ++index) {
        const Band& from = other.bands[index];
        for (int i = 0; i < from.count; ++i) Add(from.spans[i].x0, from.y0, from.spans[i].x1, from.y1);
    }
}

// ---- Reading -------------------------------------------------------------------------------

bool DamageBands::IsEmpty() const {
    if (all) return width == 0 || height == 0;
    for (const Band& band : bands)
        if (band.count > 0) return false;
    return true;
}

// Inside the band's rows and one of its spans.
bool DamageBands::Covers(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return false;
    if (all) return true;
    const Band& band = bands[static_cast<std::size_t>(y / kBandRows)];
    if (y < band.y0 || y >= band.y1) return false;
    for (int i = 0; i < band.count; ++i)
        if (x >= band.spans[i].x0 && x < band.spans[i].x1) return true;
    return false;
}

// The spans are disjoint, so their areas add up.
std::int64_t DamageBands::Area() const {
    if (all) return static_cast<std::int64_t>(width) * height;
    std::int64_t area = 0;
    for (const Band& band : bands)
        for (int i = 0; i < band.count; ++i)
            area += static_cast<std::int64_t>(band.spans[i].x1 - band.spans[i].x0) * (band.y1 - band.y0);
    return area;
}

}  // namespace engine
