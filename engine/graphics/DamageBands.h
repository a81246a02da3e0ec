// DamageBands: the texels of a texture written since a mark, kept as a few column spans per band
// of rows, for restoring only what changed.
//
// The texture's rows are cut into bands of kBandRows. Each band keeps the rows it was written in
// (one range from the lowest to the highest) and up to kSpansPerBand disjoint column spans; a
// box that would need one more span merges the two spans lying closest together, so the record
// only ever grows (it may report texels that were not written, never miss one). Adding a box
// costs in proportion to the bands it crosses, and nothing is allocated after Reset: the record
// is sized once per texture size. Not locked: writers report on the main thread.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class DamageBands {
public:
    static constexpr int kBandRows = 16;       // rows per band
    static constexpr int kSpansPerBand = 4;    // column spans kept per band

    // Columns x0..x1-1 of a band.
    struct Span {
        int x0 = 0, x1 = 0;
    };
    // What was written in one band: rows y0..y1-1 across the spans (nothing when count is 0).
    struct Band {
        int y0 = 0, y1 = 0;                  // rows written, inside the band
        int count = 0;                       // spans in use
        Span spans[kSpansPerBand];           // disjoint, in no particular order
    };

    // ---- Record ----------------------------------------------------------------------------

    // Nothing written, for a width x height texture (allocates only when the size changes).
    void Reset(int width, int height);
    // Texels x0..x1-1 of rows y0..y1-1 were written (clipped to the texture).
    void Add(int x0, int y0, int x1, int y1);
    // Every texel counts as written.
    void AddAll() { all = true; }
    // Adds everything other records (of the same size; otherwise everything counts).
    void Merge(const DamageBands& other);

    // ---- Reading ---------------------------------------------------------------------------

    bool All() const { return all; }                               // every texel counts
    bool IsEmpty() const;                                          // nothing written
    int Width() const { return width; }
    int Height() const { return height; }
    int BandCount() const { return static_cast<int>(bands.size()); }
    const Band& BandAt(int index) const { return bands[static_cast<std::size_t>(index)]; }
    // Whether texel (x, y) counts as written.
    bool Covers(int x, int y) const;
    // How many texels count as written (what a restore of the record copies).
    std::int64_t Area() const;

private:
    // Adds columns x0..x1-1 to a band, merging spans it meets and the closest two when full.
    static void AddSpan(Band& band, int x0, int x1);

    int width = 0, height = 0;               // the texture's size
    bool all = false;                        // everything counts
    std::vector<Band> bands;                 // one per kBandRows rows, bottom first
};

}  // namespace engine
