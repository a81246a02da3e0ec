// Helpers shared by the graphics tests: a clean world per test, small textures and pixel
// comparison with a tolerance of a byte step or two.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/HeadlessRunner.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/Texture2D.h"

namespace graphicstest {

// A clean world and single-threaded drawing for every test.
class GraphicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        runner = std::make_unique<engine::HeadlessRunner>();
        engine::Graphics::SetThreadCount(1);
        engine::RenderTexture::SetActive(nullptr);
    }
    void TearDown() override {
        engine::RenderTexture::SetActive(nullptr);
        engine::RenderTexture::ReleaseAllTemporary();
        runner.reset();
    }
    std::unique_ptr<engine::HeadlessRunner> runner;
};

// Pixel (x, y) of a render texture.
inline engine::Color32 PixelOf(const engine::RenderTexture& texture, int x, int y) { return texture.Row(y)[x]; }

// True when every channel differs by at most `tolerance` byte steps.
inline ::testing::AssertionResult Near(engine::Color32 actual, engine::Color32 expected, int tolerance = 1) {
    const int d[4] = {actual.r - expected.r, actual.g - expected.g, actual.b - expected.b, actual.a - expected.a};
    for (int v : d)
        if (v > tolerance || v < -tolerance)
            return ::testing::AssertionFailure()
                   << "got (" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b) << ", " << int(actual.a)
                   << ") expected (" << int(expected.r) << ", " << int(expected.g) << ", " << int(expected.b) << ", "
                   << int(expected.a) << ")";
    return ::testing::AssertionSuccess();
}

}  // namespace graphicstest
