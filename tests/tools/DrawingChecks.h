// Test helpers: find the dots of a guide picture and check it against its shape picture.
#pragma once

#include "tools/common/Image.h"
#include "tools/drawings/Outline.h"

#include <string>
#include <vector>

namespace tools::drawings {

// The centres (pixels, alpha-weighted) of the separate blobs of a guide picture.
std::vector<Point> FindDots(const Image& guide);

// Empty when guide and shape show the same outline, else the first fault found: every guide
// pixel lies on the shape, and every shape pixel lies within half the stroke width of the
// line through the dots (allowing for the gap between two dots). maxWidth is the widest
// stroke of the drawing, canvas units.
std::string SameOutline(const Image& guide, const Image& shape, double maxWidth);

// Fails the current test with the fault SameOutline reports.
void ExpectSameOutline(const Image& guide, const Image& shape, double maxWidth);

}  // namespace tools::drawings
