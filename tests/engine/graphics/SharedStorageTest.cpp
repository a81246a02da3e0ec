// Copy-on-write texel storage and Blits through passes that declare their bounds: sharing
// never lets a write show through another texture, and a region Blit gives the same pixels
// as running the kernel everywhere.
#include <cstring>
#include <functional>

#include "GraphicsTestSupport.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Shader.h"

using namespace engine;
using graphicstest::GraphicsTest;
using graphicstest::PixelOf;

namespace {

int StampId() {
    static const int id = Shader::PropertyToID("_TestStamp");
    return id;
}

// Inside a disc (centre xy, radius z in texture units) the texel one column to the right plus
// 0.25 red; elsewhere the source. Reading a neighbour shows whether the kernel saw old texels.
void StampKernel(const KernelContext& context, const FragmentSpan& span) {
    const Vector4 stamp = context.GetVector(StampId());
    const Texture* source = context.mainTexture;
    const float step = source != nullptr ? 1.0f / static_cast<float>(source->Width()) : 0.0f;
    for (int i = 0; i < span.count; ++i) {
        const float dx = span.u[i] - stamp.x, dy = span.v[i] - stamp.y;
        if (dx * dx + dy * dy <= stamp.z * stamp.z) {
            const Color c = SampleOrWhite(source, span.u[i] + step, span.v[i]);
            span.out[i] = Color(c.r + 0.25f, c.g, c.b, c.a);
        } else {
            span.out[i] = SampleOrWhite(source, span.u[i], span.v[i]);
        }
    }
}

// The disc's box, with the neighbour column it reads.
PixelRect StampBounds(const KernelContext& context, int width, int height) {
    const Vector4 stamp = context.GetVector(StampId());
    return PixelRect::FromUv(stamp.x - stamp.z, stamp.y - stamp.z, stamp.x + stamp.z, stamp.y + stamp.z, width, height);
}

const ShaderRegistration boundedStamp("Test/StampBounded",
                                      {{{StampKernel, BlendMode::Opaque, false, false, CullMode::Off, StampBounds}},
                                       {{"_TestStamp", PropertyType::Vector, {0.5f, 0.5f, 0.1f, 0}}}});
const ShaderRegistration wholeStamp("Test/StampWhole", {{{StampKernel, BlendMode::Opaque, false, false, CullMode::Off}},
                                                        {{"_TestStamp", PropertyType::Vector, {0.5f, 0.5f, 0.1f, 0}}}});

// A canvas with a distinct texel everywhere.
void Paint(RenderTexture& texture, int seed) {
    texture.EnsureCreated();
    Color32* data = texture.Data();
    for (int y = 0; y < texture.Height(); ++y)
        for (int x = 0; x < texture.Width(); ++x)
            data[y * texture.Width() + x] = Color32(static_cast<std::uint8_t>(x * 7 + seed), static_cast<std::uint8_t>(y * 5),
                                                    static_cast<std::uint8_t>(x ^ y ^ seed), 255);
}

// Every texel as bytes.
std::vector<Color32> Snapshot(const Texture& texture) {
    const Color32* data = texture.Data();
    return std::vector<Color32>(data, data + static_cast<std::size_t>(texture.Width()) * texture.Height());
}

class SharedStorage : public GraphicsTest {
protected:
    void SetUp() override {
        GraphicsTest::SetUp();
        bounded = std::make_unique<Material>(Shader::Find("Test/StampBounded"));
        whole = std::make_unique<Material>(Shader::Find("Test/StampWhole"));
    }
    void Stamp(float u, float v, float radius) {
        bounded->SetVector(StampId(), Vector4(u, v, radius, 0));
        whole->SetVector(StampId(), Vector4(u, v, radius, 0));
    }
    // The stroke sequence: temporary = copy of painting; painting = temporary through material.
    void Stroke(RenderTexture& painting, RenderTexture& temporary, Material& material) {
        temporary.DiscardContents();
        Graphics::Blit(&painting, &temporary);
        painting.DiscardContents();
        Graphics::Blit(&temporary, &painting, &material, 0);
    }
    std::unique_ptr<Material> bounded, whole;
};

}  // namespace

TEST_F(SharedStorage, WritesAfterAShareNeverShowInTheOtherTexture) {
    // Each writer changes `written`; the other texture of the share must keep its texels.
    const std::vector<std::pair<const char*, std::function<void(RenderTexture& written)>>> writers = {
        {"raw row", [](RenderTexture& t) { t.Row(3)[2] = Color32(1, 2, 3, 4); }},
        {"clear", [](RenderTexture& t) { t.Clear(false, true, Color(0, 1, 0, 1)); }},
        {"kernel blit", [this](RenderTexture& t) { Stamp(0.3f, 0.3f, 0.2f); Graphics::Blit(&t, &t, whole.get()); }},
        {"region blit", [this](RenderTexture& t) { Stamp(0.3f, 0.3f, 0.2f); Graphics::Blit(&t, &t, bounded.get()); }},
        {"plain blit of another", [](RenderTexture& t) {
             RenderTexture other(16, 16);
             Paint(other, 99);
             Graphics::Blit(&other, &t);
         }},
    };
    for (const auto& [name, write] : writers) {
        for (bool writeTheCopy : {true, false}) {
            RenderTexture original(16, 16), copy(16, 16);
            Paint(original, 1);
            const std::vector<Color32> before = Snapshot(original);
            Graphics::Blit(&original, &copy);
            EXPECT_TRUE(copy.SharesStorageWith(original)) << name;
            write(writeTheCopy ? copy : original);
            EXPECT_EQ(Snapshot(writeTheCopy ? original : copy), before) << name << (writeTheCopy ? " (copy written)" : " (original written)");
            EXPECT_NE(Snapshot(writeTheCopy ? copy : original), before) << name << " wrote nothing";
        }
    }
}

TEST_F(SharedStorage, ShareChainsKeepEveryLinkIndependent) {
    RenderTexture a(8, 8), b(8, 8), c(8, 8);
    Paint(a, 3);
    const std::vector<Color32> original = Snapshot(a);
    Graphics::Blit(&a, &b);
    Graphics::Blit(&b, &c);
    EXPECT_TRUE(a.SharesStorageWith(c));
    b.Row(0)[0] = Color32(9, 9, 9, 9);
    c.Clear(false, true, Color::black());
    EXPECT_EQ(Snapshot(a), original);
    EXPECT_EQ(PixelOf(b, 0, 0), Color32(9, 9, 9, 9));
    EXPECT_EQ(PixelOf(b, 1, 0), original[1]);
    // A Texture2D read back from a shared target is its own copy too.
    Texture2D read(8, 8);
    RenderTexture::SetActive(&a);
    read.ReadPixels(Rect(0, 0, 8, 8), 0, 0);
    RenderTexture::SetActive(nullptr);
    a.Row(7)[7] = Color32(0, 0, 0, 0);
    EXPECT_EQ(read.GetPixels32(), original);
}

TEST_F(SharedStorage, RegionBlitGivesTheSamePixelsAsTheWholeKernel) {
    // Stamps inside, across the corner and wholly outside the canvas.
    const Vector4 stamps[] = {{0.5f, 0.5f, 0.1f, 0}, {0.02f, 0.97f, 0.2f, 0}, {1.5f, 1.5f, 0.1f, 0}, {0.5f, 0.5f, 0.0f, 0}};
    for (const Vector4& s : stamps) {
        RenderTexture expected(32, 24), canvas(32, 24);
        Paint(expected, 5);
        Paint(canvas, 5);
        Stamp(s.x, s.y, s.z);
        RenderTexture* temporary = RenderTexture::GetTemporary(32, 24);
        Stroke(expected, *temporary, *whole);
        Stroke(canvas, *temporary, *bounded);
        RenderTexture::ReleaseTemporary(temporary);
        EXPECT_EQ(Snapshot(canvas), Snapshot(expected)) << s.x << "," << s.y << "," << s.z;
    }
}

TEST_F(SharedStorage, RegionBlitIntoItselfReadsTheOldTexels) {
    RenderTexture expected(16, 16), canvas(16, 16);
    Paint(expected, 2);
    Paint(canvas, 2);
    Stamp(0.5f, 0.5f, 0.3f);
    Graphics::Blit(&expected, &expected, whole.get());
    Graphics::Blit(&canvas, &canvas, bounded.get());
    EXPECT_EQ(Snapshot(canvas), Snapshot(expected));
}

TEST_F(SharedStorage, EveryOrderOfReadsReleasesAndWritesSeesTheRightTexels) {
    enum class Then { ReleaseFirst, ReadTemporaryFirst, WriteTemporaryFirst, ReadPixelsFirst, StrokeAgain };
    for (Then then : {Then::ReleaseFirst, Then::ReadTemporaryFirst, Then::WriteTemporaryFirst, Then::ReadPixelsFirst,
                      Then::StrokeAgain}) {
        RenderTexture expected(24, 24), painting(24, 24);
        Paint(expected, 7);
        Paint(painting, 7);
        const std::vector<Color32> before = Snapshot(painting);
        Stamp(0.4f, 0.6f, 0.15f);
        RenderTexture* temporary = RenderTexture::GetTemporary(24, 24);
        Stroke(expected, *temporary, *whole);
        Stroke(painting, *temporary, *bounded);
        const std::vector<Color32> after = Snapshot(expected);
        ASSERT_NE(after, before);
        switch (then) {
            case Then::ReleaseFirst:
                RenderTexture::ReleaseTemporary(temporary);
                temporary = nullptr;
                break;
            case Then::ReadTemporaryFirst:
                EXPECT_EQ(Snapshot(*temporary), before);  // the temporary still shows the old painting
                break;
            case Then::WriteTemporaryFirst:
                temporary->Clear(false, true, Color::blue());
                EXPECT_EQ(PixelOf(*temporary, 12, 14), Color32(0, 0, 255, 255));
                break;
            case Then::ReadPixelsFirst: {
                Texture2D read(24, 24);
                RenderTexture::SetActive(&painting);
                read.ReadPixels(Rect(0, 0, 24, 24), 0, 0);
                RenderTexture::SetActive(nullptr);
                EXPECT_EQ(read.GetPixels32(), after);
                EXPECT_EQ(Snapshot(*temporary), before);
                break;
            }
            case Then::StrokeAgain:
                Stamp(0.6f, 0.4f, 0.2f);
                Stroke(expected, *temporary, *whole);
                Stroke(painting, *temporary, *bounded);
                break;
        }
        EXPECT_EQ(Snapshot(painting), Snapshot(expected)) << static_cast<int>(then);
        if (temporary != nullptr) RenderTexture::ReleaseTemporary(temporary);
        EXPECT_EQ(Snapshot(painting), Snapshot(expected)) << static_cast<int>(then);
    }
}

TEST_F(SharedStorage, TwoPaintingsStrokedThroughOneTemporaryEndUpOwningTheirTexels) {
    // The snow canvas's sequence: after the temporary goes back, neither painting shares its
    // texels, so the next stroke changes them in place.
    RenderTexture mask(32, 32), coverage(32, 32);
    Paint(mask, 1);
    Paint(coverage, 2);
    for (int stroke = 0; stroke < 3; ++stroke) {
        Stamp(0.2f + 0.2f * static_cast<float>(stroke), 0.5f, 0.1f);
        RenderTexture* temporary = RenderTexture::GetTemporary(32, 32);
        Stroke(mask, *temporary, *bounded);
        Stroke(coverage, *temporary, *bounded);
        RenderTexture::ReleaseTemporary(temporary);
        EXPECT_FALSE(mask.SharesStorage()) << stroke;
        EXPECT_FALSE(coverage.SharesStorage()) << stroke;
        EXPECT_FALSE(mask.SharesStorageWith(coverage));
    }
    // And the strokes landed: the last stamp's centre is red-shifted in both.
    EXPECT_GT(PixelOf(mask, 19, 16).r, 0);
    EXPECT_NE(Snapshot(mask), Snapshot(coverage));
}

TEST_F(SharedStorage, BoundsAreIgnoredWhereTheyCannotHold) {
    // A source of another size: the kernel runs everywhere, exactly like the unbounded pass.
    RenderTexture small(8, 8), a(16, 16), b(16, 16);
    Paint(small, 4);
    Stamp(0.5f, 0.5f, 0.1f);
    Graphics::Blit(&small, &a, whole.get());
    Graphics::Blit(&small, &b, bounded.get());
    EXPECT_EQ(Snapshot(a), Snapshot(b));
}

TEST_F(SharedStorage, ParallelRegionBlitMatchesOneThread) {
    RenderTexture one(64, 64), many(64, 64);
    Paint(one, 8);
    Paint(many, 8);
    Stamp(0.5f, 0.5f, 0.4f);
    Graphics::Blit(&one, &one, bounded.get());
    Graphics::SetThreadCount(4);
    Graphics::Blit(&many, &many, bounded.get());
    Graphics::SetThreadCount(1);
    EXPECT_EQ(Snapshot(one), Snapshot(many));
}

TEST_F(SharedStorage, ReturnedTemporaryLetsGoOfSharedTexelsAndComesBackUsable) {
    RenderTexture painting(16, 16);
    Paint(painting, 6);
    RenderTexture* temporary = RenderTexture::GetTemporary(16, 16);
    Graphics::Blit(&painting, temporary);
    EXPECT_TRUE(painting.SharesStorage());
    RenderTexture::ReleaseTemporary(temporary);
    EXPECT_FALSE(painting.SharesStorage());
    RenderTexture* again = RenderTexture::GetTemporary(16, 16);
    ASSERT_EQ(again, temporary);
    EXPECT_TRUE(again->IsCreated());
    again->Row(2)[2] = Color32(1, 1, 1, 1);  // writable, and the painting stays as it was
    EXPECT_EQ(PixelOf(*again, 2, 2), Color32(1, 1, 1, 1));
    EXPECT_NE(PixelOf(painting, 2, 2), Color32(1, 1, 1, 1));
    RenderTexture::ReleaseTemporary(again);
}

TEST(PixelRectTest, FromUvCoversEveryTexelCentreInTheBox) {
    struct Case {
        float u0, v0, u1, v1;
        PixelRect expected;
    };
    // 10 x 10 texels, centres at 0.05, 0.15, ...; margin 0.
    const Case cases[] = {
        {0.1f, 0.1f, 0.3f, 0.3f, {1, 1, 3, 3}},      // centres 0.15 and 0.25
        {-1.0f, -1.0f, 2.0f, 2.0f, {0, 0, 10, 10}},  // clipped
        {1.2f, 0.0f, 1.5f, 1.0f, {0, 0, 0, 0}},      // outside: empty
        {0.3f, 0.3f, 0.1f, 0.1f, {1, 1, 3, 3}},      // corners in any order
    };
    for (const Case& c : cases) {
        const PixelRect r = PixelRect::FromUv(c.u0, c.v0, c.u1, c.v1, 10, 10, 0);
        EXPECT_EQ(r.IsEmpty(), c.expected.IsEmpty());
        if (!r.IsEmpty()) {
            EXPECT_LE(r.x0, c.expected.x0);
            EXPECT_LE(r.y0, c.expected.y0);
            EXPECT_GE(r.x1, c.expected.x1);
            EXPECT_GE(r.y1, c.expected.y1);
            // Never more than one texel beyond what is needed.
            EXPECT_GE(r.x0, c.expected.x0 - 1);
            EXPECT_LE(r.x1, c.expected.x1 + 1);
        }
    }
}

TEST_F(SharedStorage, AThirdSharerOfTheSourceKeepsItsTexels) {
    // The painting's texels are also held by a keepsake copy, so the region Blit must not
    // change the shared buffer in place.
    RenderTexture expected(16, 16), painting(16, 16), keepsake(16, 16);
    Paint(expected, 9);
    Paint(painting, 9);
    const std::vector<Color32> before = Snapshot(painting);
    Graphics::Blit(&painting, &keepsake);
    Stamp(0.5f, 0.5f, 0.2f);
    RenderTexture* temporary = RenderTexture::GetTemporary(16, 16);
    Stroke(expected, *temporary, *whole);
    Stroke(painting, *temporary, *bounded);
    RenderTexture::ReleaseTemporary(temporary);
    EXPECT_EQ(Snapshot(keepsake), before);
    EXPECT_EQ(Snapshot(painting), Snapshot(expected));
}

TEST_F(SharedStorage, RecycledMemoryNeverShowsOldTexels) {
    // Memory of a released texture is reused for the next one of that size; what that one
    // shows must be its own start (transparent black) or what was drawn into it.
    for (int round = 0; round < 3; ++round) {
        auto first = std::make_unique<RenderTexture>(16, 16);
        Paint(*first, 20 + round);
        first.reset();
        RenderTexture fresh(16, 16);
        fresh.Create();
        EXPECT_EQ(Snapshot(fresh), std::vector<Color32>(256, Color32(0, 0, 0, 0))) << round;
        RenderTexture* temporary = RenderTexture::GetTemporary(16, 16);
        Paint(*temporary, 40);
        Graphics::Blit(&fresh, temporary);  // shared, then the temporary lets go when returned
        RenderTexture::ReleaseTemporary(temporary);
        EXPECT_EQ(Snapshot(*RenderTexture::GetTemporary(16, 16)), std::vector<Color32>(256, Color32(0, 0, 0, 0)));
        RenderTexture::ReleaseAllTemporary();
    }
}
