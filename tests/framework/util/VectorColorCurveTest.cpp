// Integer vectors and their text form, float-vector helpers, Bezier sampling, the cubic and
// quartic solvers (the documented examples and seeded tables of polynomials built from known
// roots, repeated roots included), and byte and float colour operations.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "framework/util/Bezier.h"
#include "framework/util/Color32Extension.h"
#include "framework/util/ColorExtension.h"
#include "framework/util/CubicFunction.h"
#include "framework/util/QuadraticFunction.h"
#include "framework/util/Vector2i.h"
#include "framework/util/VectorExtension.h"
#include "runtime/Culture.h"
#include "runtime/Random.h"
#include "runtime/TypeRegistry.h"

namespace {

using engine::Color;
using engine::Color32;
using engine::Vector2;
using engine::Vector3;
using Modules::Bezier;

// ---- Vector2i ----------------------------------------------------------------------------------

TEST(Vector2iTest, TextFormAndParsingTable) {
    // The table pins these parsing rules: the text splits on spaces, runs of spaces count as one,
    // and exactly two parts are needed, so "5" and "1 2 3" both give (0, 0). Each part is then
    // read by itself, and one that is no integer or does not fit in 32 bits becomes 0 without
    // spoiling the other: "x 7" gives (0, 7) and "99999999999 4" gives (0, 4). A tab does not
    // separate, so "1\t2" is a single part.
    struct Case { const char* text; Vector2i expected; };
    for (const Case& c : {Case{"  12   -3 ", {12, -3}}, Case{"12  -3", {12, -3}}, Case{"1 2 3", {0, 0}}, Case{"", {0, 0}},
                          Case{nullptr, {0, 0}}, Case{"7 x", {7, 0}}, Case{"x 7", {0, 7}}, Case{"5", {0, 0}},
                          Case{"99999999999 4", {0, 4}}, Case{"+8 -0", {8, 0}}, Case{"1\t2", {0, 0}}}) {
        EXPECT_EQ(Vector2i(c.text), c.expected) << (c.text ? c.text : "null");
    }
    // ToString puts two spaces between the numbers, which the parser must keep accepting for the
    // round trip below.
    EXPECT_EQ(Vector2i(3, -4).ToString(), "3  -4");
    // The smallest int is written as -2147483647 - 1 because 2147483648 does not fit an int, so
    // negating that literal would not have type int. Both ends of the range have to survive
    // writing and reading.
    for (Vector2i v : {Vector2i(3, -4), Vector2i(0, 0), Vector2i(-2147483647 - 1, 2147483647)})
        EXPECT_EQ(Vector2i(v.ToString()), v) << v.ToString();
}

// Writing and parsing must take the minus sign from the same culture, or a vector written under
// one setting could not be read back under it.
TEST(Vector2iTest, TextFormFollowsTheCurrentCulture) {
    runtime::Culture tilde = runtime::Culture::Invariant();
    tilde.negativeSign = "~";
    runtime::ScopedCulture scoped(tilde);
    EXPECT_EQ(Vector2i(3, -4).ToString(), "3  ~4");
    EXPECT_EQ(Vector2i("~5 6"), Vector2i(-5, 6));
    // With "~" as the negative sign, "-5" is no longer a number and falls back to 0, while the
    // second part is still read as 6.
    EXPECT_EQ(Vector2i("-5 6"), Vector2i(0, 6));
}

TEST(Vector2iTest, ArithmeticDistanceEqualityAndConstants) {
    EXPECT_EQ(Vector2i(1, 2) + Vector2i(3, -5), Vector2i(4, -3));
    // The distance is the sum of the absolute differences, not the straight line: |1 + 2| + |2 -
    // 6| = 3 + 4 = 7, where the Euclidean length would be 5.
    EXPECT_EQ(Vector2i::Distance({1, 2}, {-2, 6}), 7);
    EXPECT_TRUE(Vector2i(1, 2) != Vector2i(2, 1));
    // The hash is x XOR y, here 5. It is symmetric, so (3, 6) hashes the same as (6, 3), and code
    // using it as a key still needs the equality test.
    EXPECT_EQ(Vector2i(6, 3).GetHashCode(), 6 ^ 3);
    EXPECT_EQ(Vector2i(2, 5).ConvertToV3(), Vector3(2, 5, 0));
    EXPECT_EQ(Vector2i::left() + Vector2i::right(), Vector2i::zero());
    EXPECT_EQ(Vector2i::up() + Vector2i::down(), Vector2i::zero());
    EXPECT_EQ(Vector2i::one(), Vector2i(1, 1));
    EXPECT_TRUE(Vector2i(1, 2).Equals(runtime::Box(Vector2i(1, 2))));
    EXPECT_FALSE(Vector2i(1, 2).Equals(runtime::Box(Vector2i(2, 1))));
    // Equals takes a boxed value of any type: a plain number or a null gives false instead of an
    // error, and null is not taken for the zero vector.
    EXPECT_FALSE(Vector2i(1, 2).Equals(runtime::Value(12)));
    EXPECT_FALSE(Vector2i(0, 0).Equals(runtime::Value()));
}

// ---- Float vectors -----------------------------------------------------------------------------

TEST(VectorExtensionTest, MixingTranslatingAndComponentsTable) {
    using VE = VectorExtension;
    // The components of v2 are ten times the first two of v3, so a swapped operand or a mixed-up
    // axis shows in the result, such as 11 and 22 for the sums.
    const Vector3 v3(1, 2, 3);
    const Vector2 v2(10, 20);
    EXPECT_EQ(VE::ToVector2(v3), Vector2(1, 2));
    EXPECT_EQ(VE::ToVector3(v2), Vector3(10, 20, 0));
    // The first operand decides the result type. A Vector3 on the left keeps its own z of 3, since
    // the Vector2 has none to add; with the Vector2 on the left the z is dropped.
    EXPECT_EQ(VE::Add(v3, v2), Vector3(11, 22, 3));
    EXPECT_EQ(VE::Add(v2, v3), Vector2(11, 22));
    EXPECT_EQ(VE::Sub(v3, v2), Vector3(-9, -18, 3));
    EXPECT_EQ(VE::Sub(v2, v3), Vector2(9, 18));
    EXPECT_EQ(VE::Translate(v3, 1, 1, 1), Vector3(2, 3, 4));
    EXPECT_EQ(VE::Translate(v3, Vector3(1, 0, -1)), Vector3(2, 2, 2));
    EXPECT_EQ(VE::Translate(v3, Vector2(1, -1)), Vector3(2, 1, 3));
    EXPECT_EQ(VE::Translate(v2, 1, 2), Vector2(11, 22));
    EXPECT_EQ(VE::Translate(v2, Vector2(-10, 0)), Vector2(0, 20));
    // Translating a Vector2 by three numbers yields a Vector3 whose z is the third number, as the
    // source has z 0: (10 + 1, 20 + 2, 0 + 7).
    EXPECT_EQ(VE::Translate(v2, 1, 2, 7), Vector3(11, 22, 7));
    EXPECT_EQ(VE::SetX(v3, 9), Vector3(9, 2, 3));
    EXPECT_EQ(VE::SetY(v3, 9), Vector3(1, 9, 3));
    EXPECT_EQ(VE::SetZ(v3, 9), Vector3(1, 2, 9));
    EXPECT_EQ(VE::SetX(v2, 9), Vector2(9, 20));
    EXPECT_EQ(VE::SetY(v2, 9), Vector2(10, 9));
    EXPECT_EQ(VE::FlipX(v3), Vector3(-1, 2, 3));
    EXPECT_EQ(VE::FlipY(v3), Vector3(1, -2, 3));
    EXPECT_EQ(VE::FlipZ(v3), Vector3(1, 2, -3));
    EXPECT_EQ(VE::FlipX(v2), Vector2(-10, 20));
    EXPECT_EQ(VE::FlipY(v2), Vector2(10, -20));
}

TEST(VectorExtensionTest, CompareToIsStrictAndClampIsPerComponent) {
    // The differences in x and y are about 0.05 in opposite directions, below the tolerance of
    // 0.1. CompareTo answers whether the vectors are close and gives no ordering.
    EXPECT_TRUE(VectorExtension::CompareTo(Vector3(1, 2, 3), Vector3(1.05f, 1.95f, 3), 0.1f));
    EXPECT_FALSE(VectorExtension::CompareTo(Vector3(1, 2, 3), Vector3(1, 2, 3.5f), 0.5f));   // strictly less
    // A difference of -0.4 passes against 0.5 just as +0.4 does; the next check fails because a
    // single component, 0.6 in x, is too far off.
    EXPECT_TRUE(VectorExtension::CompareTo(Vector2(0, 0), Vector2(0.4f, -0.4f), 0.5f));
    EXPECT_FALSE(VectorExtension::CompareTo(Vector2(0, 0), Vector2(0.6f, 0), 0.5f));
    // The two bounds are plain numbers applied to each component in turn, so the length and
    // direction of the vector may change.
    EXPECT_EQ(VectorExtension::Clamp(Vector3(-1, 0.5f, 2), 0, 1), Vector3(0, 0.5f, 1));
    EXPECT_EQ(VectorExtension::Clamp(Vector2(-1, 2), 0, 1), Vector2(0, 1));
}

// ---- Bezier ------------------------------------------------------------------------------------

TEST(BezierTest, PointsAtKnownParameters) {
    // The Bezier functions take start and end first and the pivots after them, not the points in
    // the order the curve meets them.
    const Vector3 s(0, 0, 0), e(4, 0, 0), p(2, 4, 0), p2(4, 4, 0);
    EXPECT_EQ(Bezier::GetLinearPoint(s, e, 0.25f), Vector3(1, 0, 0));
    // The weights at 0.5 are 1/4, 1/2 and 1/4, so x = 0 + 2/2 + 4/4 = 2 and y = 4/2 = 2: the curve
    // is pulled halfway to the pivot, not through it.
    EXPECT_EQ(Bezier::GetQuadraticPoint(s, e, p, 0.5f), Vector3(2, 2, 0));
    EXPECT_EQ(Bezier::GetQuadraticPoint(s, e, p, 0.0f), s);
    EXPECT_EQ(Bezier::GetQuadraticPoint(s, e, p, 1.0f), e);
    EXPECT_EQ(Bezier::GetCubicPoint(s, e, p, p2, 0.5f), Vector3(2.75f, 3, 0));   // (0 + 3*2 + 3*4 + 4)/8, (3*4 + 3*4)/8
}

TEST(BezierTest, CurvesLeaveTheStartOutAndEndAtTheEnd) {
    const Vector3 a(0, 0, 0), b(4, 8, 0);
    // A count of 4 samples the parameters 1/4, 2/4, 3/4 and 1. The start is left out, so a caller
    // who needs it has to add it, and a count of 0 gives an empty list.
    const std::vector<Vector3> line = Bezier::GetLinearCurve(a, b, 4);
    EXPECT_EQ(line, (std::vector<Vector3>{{1, 2, 0}, {2, 4, 0}, {3, 6, 0}, {4, 8, 0}}));
    EXPECT_TRUE(Bezier::GetLinearCurve(a, b, 0).empty());
    // Curviness 0 leaves the pivot on the midpoint (2, 4, 0), and a quadratic curve with that
    // pivot moves evenly along the chord, so it equals the straight line.
    EXPECT_EQ(Bezier::GetQuadraticCurve(a, b, 0.0f, 4), line);
    EXPECT_EQ(Bezier::GetQuadraticCurve(a, b, Vector3(9, 9, 9), 3).back(), b);
    const Vector3 pivot(2, 5, 1);
    // Two equal pivots must give the quadratic curve. The cubic formula would not do that by
    // itself: it weighs a shared pivot by 3t(1 - t), which is 3/4 at the middle, against 2t(1 -
    // t), or 1/2, for the quadratic.
    EXPECT_EQ(Bezier::GetCubicCurve(a, b, pivot, pivot, 5), Bezier::GetQuadraticCurve(a, b, pivot, 5));
    // With different pivots the cubic formula applies. Two points are sampled at 0.5 and 1, so the
    // first one can be compared with GetCubicPoint at 0.5.
    const std::vector<Vector3> cubic = Bezier::GetCubicCurve(a, b, Vector3(0, 8, 0), Vector3(4, 0, 0), 2);
    ASSERT_EQ(cubic.size(), 2u);
    EXPECT_EQ(cubic[0], Bezier::GetCubicPoint(a, b, Vector3(0, 8, 0), Vector3(4, 0, 0), 0.5f));
}

TEST(BezierTest, CurvinessPushesThePivotSidewaysWithZeroZ) {
    const Vector3 start(0, 0, 5), end(2, 0, 5);
    const std::vector<Vector3> curve = Bezier::GetQuadraticCurve(start, end, 1.0f, 6);
    // The chord runs along +x with its midpoint at x = 1, y = 0. Positive curviness moves the
    // pivot to the right of the direction of travel, here to y = -1, and a curviness of -2 moves
    // it left to y = 2. The pivot has z = 0 although both ends lie at z = 5, so the curve dips in
    // z.
    EXPECT_EQ(curve, Bezier::GetQuadraticCurve(start, end, Vector3(1, -1, 0), 6));
    EXPECT_EQ(Bezier::GetQuadraticCurve(start, end, -2.0f, 3), Bezier::GetQuadraticCurve(start, end, Vector3(1, 2, 0), 3));
    // A chord along z alone has no sideways direction: the pivot is the midpoint at z = 0.
    const std::vector<Vector3> upright = Bezier::GetQuadraticCurve(Vector3(1, 1, 0), Vector3(1, 1, 4), 1.0f, 2);
    EXPECT_EQ(upright, Bezier::GetQuadraticCurve(Vector3(1, 1, 0), Vector3(1, 1, 4), Vector3(1, 1, 0), 2));
    // Normalising a sideways vector of length zero would mean 0/0, and the resulting NaN would
    // spread into the sampled points.
    for (const Vector3& point : upright) EXPECT_FALSE(std::isnan(point.x) || std::isnan(point.y) || std::isnan(point.z));
}

// ---- Solvers -----------------------------------------------------------------------------------

// Whether every value is within tolerance of the expected one, in order.
::testing::AssertionResult NearInOrder(const std::vector<float>& actual, const std::vector<double>& expected,
                                       double tolerance) {
    // The sizes are compared first so that the loop can index both lists with i.
    if (actual.size() != expected.size())
        return ::testing::AssertionFailure() << actual.size() << " roots, expected " << expected.size();
    // The condition is the negation of "within tolerance" on purpose: comparisons with NaN are
    // false, so a NaN root is reported here, while asking for a difference above the tolerance
    // would let it through.
    for (size_t i = 0; i < actual.size(); ++i)
        if (!(std::fabs(actual[i] - expected[i]) <= tolerance))
            return ::testing::AssertionFailure() << "root " << i << " is " << actual[i] << ", expected " << expected[i];
    return ::testing::AssertionSuccess();
}

// The same after sorting both.
::testing::AssertionResult NearAsSet(std::vector<float> actual, std::vector<double> expected, double tolerance) {
    // Both lists are taken by value, so sorting leaves the caller's data alone. NaN breaks the
    // ordering that std::sort relies on, so a test that expects NaN roots filters them out before
    // calling.
    std::sort(actual.begin(), actual.end());
    std::sort(expected.begin(), expected.end());
    return NearInOrder(actual, expected, tolerance);
}

// The monic coefficients b, c, d, e of the quartic with these roots.
std::vector<float> QuarticFromRoots(const std::vector<double>& r) {
    // e1 to e3 sum the products of one, two and three different roots; starting j after i and k
    // after j takes each combination once. Roots 1, 2, 3, 4 give 10, 35 and 50, and e4 is 24. The
    // list must hold at least four roots.
    double e1 = 0, e2 = 0, e3 = 0;
    for (size_t i = 0; i < 4; ++i) {
        e1 += r[i];
        for (size_t j = i + 1; j < 4; ++j) {
            e2 += r[i] * r[j];
            for (size_t k = j + 1; k < 4; ++k) e3 += r[i] * r[j] * r[k];
        }
    }
    const double e4 = r[0] * r[1] * r[2] * r[3];
    // The signs alternate when (x - r0)(x - r1)(x - r2)(x - r3) is multiplied out: 1, 2, 3, 4
    // become -10, 35, -50, 24. The sums are kept in double and rounded to float just once, here.
    return {float(-e1), float(e2), float(-e3), float(e4)};
}

// n values in [low, high] at least gap apart, from gen.
std::vector<double> SpreadRoots(std::mt19937& gen, int n, double low, double high, double gap) {
    std::uniform_real_distribution<double> pick(low, high);
    std::vector<double> roots;
    // Candidates too close to an accepted root are thrown away and redrawn, so the loop ends only
    // if the range has room. Each accepted root blocks at most twice the gap: for 4 roots in [-5,
    // 5] with gap 0.5, at most 3 of the 10 units are blocked. The result is in drawing order, not
    // sorted.
    while (static_cast<int>(roots.size()) < n) {
        const double candidate = pick(gen);
        if (std::all_of(roots.begin(), roots.end(), [&](double r) { return std::fabs(r - candidate) >= gap; }))
            roots.push_back(candidate);
    }
    return roots;
}

TEST(CubicFunctionTest, DocumentedExamples) {
    // These are (x - 1)(x - 2)(x - 3), and the roots come as smallest, largest, middle, which
    // NearInOrder checks as an order and not just as a set.
    EXPECT_TRUE(NearInOrder(CubicFunction::Solutions(1, -6, 11, -6), {1, 3, 2}, 1e-5));
    // x^3 - 1 has one real root and a complex pair. The pair is left out of the list, so callers
    // must read its size and not assume three entries.
    EXPECT_TRUE(NearInOrder(CubicFunction::Solutions(1, 0, 0, -1), {1}, 1e-6));
    EXPECT_TRUE(NearInOrder(CubicFunction::Solutions(2, -12, 22, -12), {1, 3, 2}, 1e-5));   // scaled by a
    EXPECT_TRUE(NearInOrder(CubicFunction::Solutions(1, -6, 12, -8), {2}, 1e-6));          // triple root
}

TEST(CubicFunctionTest, ThreeKnownRootsComeSmallestLargestMiddle) {
    std::mt19937 gen(20261225);
    std::uniform_real_distribution<double> lead(0.5, 3.0);
    for (int trial = 0; trial < 300; ++trial) {
        std::vector<double> r = SpreadRoots(gen, 3, -10, 10, 0.5);
        std::sort(r.begin(), r.end());
        // The leading coefficient alternates in sign, because the order of the roots must not
        // depend on it.
        const double a = trial % 2 ? lead(gen) : -lead(gen);
        // These are the expanded coefficients of a(x - r0)(x - r1)(x - r2): roots 1, 2, 3 with a =
        // 1 give -6, 11 and -6.
        const auto b = float(-a * (r[0] + r[1] + r[2]));
        const auto c = float(a * (r[0] * r[1] + r[0] * r[2] + r[1] * r[2]));
        const auto d = float(-a * r[0] * r[1] * r[2]);
        // Rounding the coefficients to float moves the roots by an amount that grows with their
        // size, so the tolerance does too: outer roots of -10 and 10 allow 1e-5 * 21 = 2.1e-4.
        const double tolerance = 1e-5 * (1.0 + std::fabs(r[0]) + std::fabs(r[2]));
        EXPECT_TRUE(NearInOrder(CubicFunction::Solutions(float(a), b, c, d), {r[0], r[2], r[1]}, tolerance))
            << "roots " << r[0] << " " << r[1] << " " << r[2] << " a " << a;
    }
}

TEST(CubicFunctionTest, OneRealRootBesideAComplexPair) {
    std::mt19937 gen(7);
    std::uniform_real_distribution<double> value(-5, 5);
    // An imaginary part of at least 0.5 keeps the pair clear of the real axis; close to it the
    // pair would nearly be a double real root, and rounding could change the number of roots.
    std::uniform_real_distribution<double> spread(0.5, 4);
    for (int trial = 0; trial < 300; ++trial) {
        // (x - root)(x^2 - 2 re x + re^2 + im^2)
        const double root = value(gen), re = value(gen), im = spread(gen);
        const double p = -2 * re, q = re * re + im * im;
        // With p and q as the quadratic's coefficients the product is x^3 + (p - root)x^2 + (q -
        // root p)x - root q. For root 1 and the pair +-i, p = 0 and q = 1, giving x^3 - x^2 + x -
        // 1.
        const std::vector<float> roots =
            CubicFunction::Solutions(1, float(p - root), float(q - root * p), float(-root * q));
        EXPECT_TRUE(NearInOrder(roots, {root}, 1e-5 * (1 + std::fabs(root) + q))) << root << " " << re << " " << im;
    }
}

TEST(CubicFunctionTest, RepeatedRootsGiveRealValuesNearTheRoots) {
    std::mt19937 gen(3);
    std::uniform_real_distribution<double> value(-4, 4);
    for (int trial = 0; trial < 500; ++trial) {
        const double r = value(gen), s = value(gen);   // r twice, s once
        // For r = 1 and s = 2 this is x^3 - 4x^2 + 5x - 2. Rounding to float can split the double
        // root or turn it into a complex pair, so the number of roots is left open and only an
        // empty list is refused.
        const std::vector<float> roots =
            CubicFunction::Solutions(1, float(-(2 * r + s)), float(r * r + 2 * r * s), float(-r * r * s));
        ASSERT_FALSE(roots.empty());
        for (float x : roots) {
            ASSERT_FALSE(std::isnan(x)) << r << " " << s;
            // At a double root a small coefficient error e shifts the root by about the square
            // root of e, hence a bound far wider than for separate roots. The check shows that
            // each value lies near some root, not that each root was found.
            EXPECT_LT(std::min(std::fabs(x - r), std::fabs(x - s)), 2e-2) << x << " for " << r << " " << s;
        }
    }
}

TEST(QuadraticFunctionTest, BiquadraticOrderAndTheUnreadFirstArgument) {
    // QuadraticFunction solves quartics: this is (x^2 - 4)(x^2 - 1), and the pair with the larger
    // square comes first, each positive root before its negative.
    EXPECT_TRUE(NearInOrder(QuadraticFunction::Solutions(1, 0, -5, 0, 4), {2, -2, 1, -1}, 1e-5));
    // Changing the first argument to 123 leaves the roots as they were, so a caller has to divide
    // a quartic by its leading coefficient before passing the rest.
    EXPECT_TRUE(NearInOrder(QuadraticFunction::Solutions(123, 0, -5, 0, 4), {2, -2, 1, -1}, 1e-5));
    // Unlike the cubic solver, this one returns four entries here and marks the complex roots as
    // NaN instead of leaving them out, so a reader has to test each entry.
    const std::vector<float> complex = QuadraticFunction::Solutions(1, 0, 0, 0, 1);   // x^4 + 1: no real root
    ASSERT_EQ(complex.size(), 4u);
    for (float x : complex) EXPECT_TRUE(std::isnan(x));
}

TEST(QuadraticFunctionTest, FourKnownRealRoots) {
    std::mt19937 gen(1225);
    for (int trial = 0; trial < 300; ++trial) {
        const std::vector<double> r = SpreadRoots(gen, 4, -5, 5, 0.5);
        const std::vector<float> k = QuarticFromRoots(r);
        const std::vector<float> roots = QuadraticFunction::Solutions(1, k[0], k[1], k[2], k[3]);
        // The order of four general roots is not part of this check, so both lists are sorted
        // before they are compared.
        EXPECT_TRUE(NearAsSet(roots, r, 1e-3)) << r[0] << " " << r[1] << " " << r[2] << " " << r[3];
    }
}

TEST(QuadraticFunctionTest, TwoRealRootsAndAComplexPairGiveTwoNaN) {
    std::mt19937 gen(99);
    std::uniform_real_distribution<double> value(-4, 4);
    std::uniform_real_distribution<double> spread(0.5, 3);
    for (int trial = 0; trial < 300; ++trial) {
        const std::vector<double> real = SpreadRoots(gen, 2, -4, 4, 0.5);
        const double re = value(gen), im = spread(gen);
        // (x^2 - (r0 + r1) x + r0 r1)(x^2 - 2 re x + re^2 + im^2), expanded
        const double s1 = -(real[0] + real[1]), p1 = real[0] * real[1], s2 = -2 * re, p2 = re * re + im * im;
        // Real roots 1 and 2 with the pair +-i give s1 = -3, p1 = 2, s2 = 0, p2 = 1, and so x^4 -
        // 3x^3 + 3x^2 - 3x + 2.
        const std::vector<float> roots = QuadraticFunction::Solutions(
            1, float(s1 + s2), float(p1 + p2 + s1 * s2), float(s1 * p2 + s2 * p1), float(p1 * p2));
        ASSERT_EQ(roots.size(), 4u);
        // The places of the NaN entries are not fixed, so they are filtered out. Since four
        // entries were asserted and NearAsSet wants exactly two left, this also proves that
        // exactly two were NaN.
        std::vector<float> finite;
        for (float x : roots)
            if (!std::isnan(x)) finite.push_back(x);
        EXPECT_TRUE(NearAsSet(finite, real, 1e-3)) << real[0] << " " << real[1] << " " << re << "+-" << im << "i";
    }
}

TEST(QuadraticFunctionTest, SymmetricAndRepeatedRootsAreRealNotNaN) {
    struct Case { std::vector<double> roots; };
    // Apart from 1, 1, -2.5, 3 these sets are symmetric about their mean, so the linear term
    // vanishes once the mean is shifted to 0: 1, 2, 2, 3 becomes -1, 0, 0, 1, or y^4 - y^2. Where
    // roots coincide a square root is taken of a value that should be 0, and rounding it slightly
    // below 0 would give NaN.
    for (const Case& c : {Case{{1, 2, 3, 4}}, Case{{1, 1, 1, 1}}, Case{{1, 2, 2, 3}}, Case{{1, 1, -2.5, 3}},
                          Case{{0.5, 0.5, 2.5, -1.5}}, Case{{1, 1, 0, 2}}, Case{{-1.5, -1.5, 0, -3}}}) {
        const std::vector<float> k = QuarticFromRoots(c.roots);
        EXPECT_TRUE(NearAsSet(QuadraticFunction::Solutions(1, k[0], k[1], k[2], k[3]), c.roots, 2e-2))
            << c.roots[0] << " " << c.roots[1] << " " << c.roots[2] << " " << c.roots[3];
    }
    // Without a linear term after the shift the order is P, -P, M, -M around -b/4: 1..4 gives 4, 1, 3, 2.
    const std::vector<float> k = QuarticFromRoots({1, 2, 3, 4});
    // Here -b/4 = 2.5, P = 1.5 and M = 0.5, hence 2.5 + 1.5, 2.5 - 1.5, 2.5 + 0.5 and 2.5 - 0.5.
    EXPECT_TRUE(NearInOrder(QuadraticFunction::Solutions(1, k[0], k[1], k[2], k[3]), {4, 1, 3, 2}, 1e-4));

    std::mt19937 gen(5);
    // Halves from -3 to 3 keep the coefficients exact in float, as the products are multiples of
    // 1/16 no larger than 81. The repeated root therefore reaches the solver undisturbed, and any
    // error comes from the solver itself.
    std::uniform_int_distribution<int> half(-6, 6);
    for (int trial = 0; trial < 400; ++trial) {
        // Values in braces are evaluated from left to right, so the draws have a fixed order. The
        // later draws may equal the first, which brings triple and fourfold roots into the run as
        // well.
        const std::vector<double> r{half(gen) / 2.0, 0, half(gen) / 2.0, half(gen) / 2.0};
        const std::vector<double> roots{r[0], r[0], r[2], r[3]};   // one root twice
        const std::vector<float> q = QuarticFromRoots(roots);
        for (float x : QuadraticFunction::Solutions(1, q[0], q[1], q[2], q[3])) {
            ASSERT_FALSE(std::isnan(x)) << roots[0] << " " << roots[2] << " " << roots[3];
            double nearest = 1e9;
            // Each value is measured against its nearest root, since values around a repeated root
            // need not pair off one to one with the list.
            for (double root : roots) nearest = std::min(nearest, std::fabs(x - root));
            EXPECT_LT(nearest, 5e-2) << x << " for " << roots[0] << " " << roots[2] << " " << roots[3];
        }
    }
}

// ---- Colours -----------------------------------------------------------------------------------

TEST(Color32ExtensionTest, PackingAndHexTable) {
    // The packed number holds alpha in its top byte, then red, green and blue, while the hex text
    // puts alpha last: (1, 2, 3, 4) is 0x04010203 but "#01020304". Code that mixes the two forms
    // must reorder the bytes.
    struct Case { Color32 color; uint32_t packed; const char* hex; };
    for (const Case& c : {Case{{255, 0, 128, 255}, 0xFFFF0080u, "#FF0080FF"}, Case{{1, 2, 3, 4}, 0x04010203u, "#01020304"},
                          Case{{0, 0, 0, 0}, 0u, "#00000000"}, Case{{171, 205, 239, 18}, 0x12ABCDEFu, "#ABCDEF12"}}) {
        EXPECT_EQ(Color32Extension::ToUInt(c.color), c.packed);
        // ToInt keeps the same 32 bits, so an alpha of 128 or more makes the number negative:
        // 0xFFFF0080 reads as -65408.
        EXPECT_EQ(Color32Extension::ToInt(c.color), static_cast<int32_t>(c.packed));
        EXPECT_EQ(Color32Extension::ToColor32(c.packed), c.color);
        EXPECT_EQ(Color32Extension::ToHex(c.color), c.hex);
    }
}

TEST(Color32ExtensionTest, ChannelsShiftAndReadings) {
    const Color32 c(10, 20, 30, 40);
    EXPECT_EQ(Color32Extension::Set(c, 1, 2, 3, 4), Color32(1, 2, 3, 4));
    EXPECT_EQ(Color32Extension::SetR(c, 9), Color32(9, 20, 30, 40));
    EXPECT_EQ(Color32Extension::SetG(c, 9), Color32(10, 9, 30, 40));
    EXPECT_EQ(Color32Extension::SetB(c, 9), Color32(10, 20, 9, 40));
    EXPECT_EQ(Color32Extension::SetA(c, 9), Color32(10, 20, 30, 9));
    // The shift is added to red, green and blue and held at 255 instead of wrapping: 250 + 10
    // gives 255, not 4. Alpha stays 7.
    EXPECT_EQ(Color32Extension::Shift(Color32(250, 0, 100, 7), 10), Color32(255, 10, 110, 7));
    EXPECT_FLOAT_EQ(Color32Extension::GetHue(Color32(0, 255, 0, 255)), 120.0f);
    // Brightness is the mean of the largest and smallest channel, (1 + 0)/2 for pure red; taking
    // the largest channel alone would give 1.
    EXPECT_FLOAT_EQ(Color32Extension::GetBrightness(Color32(255, 0, 0, 255)), 0.5f);
    EXPECT_FLOAT_EQ(Color32Extension::GetSaturation(Color32(255, 0, 0, 255)), 1.0f);

    runtime::Random::InitState(4);
    bool varied = false;
    // This must be the first draw after seeding, because the end of the test seeds again with 4
    // and replays it.
    const Color32 first = Color32Extension::RandomColor();
    for (int i = 0; i < 20; ++i) {
        const Color32 random = Color32Extension::RandomColor();
        EXPECT_EQ(random.a, 255);
        // A single repeated colour is allowed; the test fails only if all twenty draws equal the
        // first.
        varied = varied || !(random == first);
    }
    EXPECT_TRUE(varied);
    runtime::Random::InitState(4);
    // The declarators run from left to right, so this draws red, green and blue in that order.
    // Written as arguments of one call, the draws could happen in any order.
    const int r = runtime::Random::Range(0, 256), g = runtime::Random::Range(0, 256), b = runtime::Random::Range(0, 256);
    EXPECT_EQ(first, Color32(uint8_t(r), uint8_t(g), uint8_t(b), 255));
}

TEST(ColorExtensionTest, HueSaturationBrightnessTable) {
    struct Case { Color color; float hue, saturation, brightness; };
    // For (0.2, 0.4, 0.6) the extremes are 0.6 and 0.2: brightness 0.8/2 = 0.4, saturation 0.4/0.8
    // = 0.5, hue 240 + 60 * (0.2 - 0.4)/0.4 = 210. The lighter (0.9, 0.8, 0.7) divides by 2 - 1.6
    // instead, again giving 0.5. Grey and black have no spread between channels, so hue and
    // saturation are 0 rather than 0/0.
    for (const Case& c : {Case{{0, 1, 0, 1}, 120, 1, 0.5f}, Case{{0, 0, 1, 1}, 240, 1, 0.5f}, Case{{1, 0, 0, 1}, 0, 1, 0.5f},
                          Case{{0.5f, 0.5f, 0.5f, 1}, 0, 0, 0.5f}, Case{{1, 0, 1, 1}, 300, 1, 0.5f},
                          Case{{1, 1, 0, 1}, 60, 1, 0.5f}, Case{{0.2f, 0.4f, 0.6f, 1}, 210, 0.5f, 0.4f},
                          Case{{0.9f, 0.8f, 0.7f, 1}, 30, 0.5f, 0.8f}, Case{{0, 0, 0, 1}, 0, 0, 0}}) {
        EXPECT_NEAR(ColorExtension::GetHue(c.color), c.hue, 1e-3) << c.color.r << " " << c.color.g << " " << c.color.b;
        EXPECT_NEAR(ColorExtension::GetSaturation(c.color), c.saturation, 1e-5) << c.color.r << " " << c.color.g;
        EXPECT_NEAR(ColorExtension::GetBrightness(c.color), c.brightness, 1e-6);
    }
}

TEST(ColorExtensionTest, ShiftHexAndChannels) {
    // Red would reach 1.1 and is held at 1, while alpha keeps its 0.3. The negative shift in the
    // next check stops at 0 in the same way.
    EXPECT_EQ(ColorExtension::Shift(Color(0.9f, 0.1f, 0.5f, 0.3f), 0.2f), Color(1, 0.3f, 0.7f, 0.3f));
    EXPECT_EQ(ColorExtension::Shift(Color(0.1f, 0.5f, 0.9f, 1), -0.2f), Color(0, 0.3f, 0.7f, 1));
    EXPECT_EQ(ColorExtension::ToHex(Color(1, 0, 0.5f, 1)), "#FF007FFF");   // 127.5 truncates to 7F
    // Channels outside 0 to 1 are clamped before they are written, so 2 becomes FF and -1 becomes
    // 00 and the text keeps two digits per channel.
    EXPECT_EQ(ColorExtension::ToHex(Color(2, -1, 1, 0)), "#FF00FF00");
    EXPECT_EQ(ColorExtension::Set(Color(), 0.1f, 0.2f, 0.3f, 0.4f), Color(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_EQ(ColorExtension::SetA(Color(1, 1, 1, 1), 0.5f), Color(1, 1, 1, 0.5f));
    runtime::Random::InitState(8);
    for (int i = 0; i < 20; ++i) {
        const Color random = ColorExtension::RandomColor();
        EXPECT_TRUE(random.r >= 0 && random.r <= 1 && random.g >= 0 && random.g <= 1 && random.b >= 0 && random.b <= 1);
        EXPECT_EQ(random.a, 1.0f);
    }
}

}  // namespace
