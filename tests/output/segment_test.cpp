// The segment formulas against their closed forms and the worked values.
#include <gtest/gtest.h>

#include <math.h>

#include "output/segment.h"

namespace {

// Closed forms, written from the mathematics rather than the code's steps.
double classic_k(double magnitude)
{
    double g = 0.91 * pow(1.2 * magnitude, 0.41);
    return g / (1 - g);
}

// Classic formula on the unit segment.
double unit_classic(double cv, double t)
{
    double k = classic_k(fabs(cv));
    if (cv > 0) {
        return expm1(t * k) / expm1(k);
    }
    return 1 - expm1((1 - t) * k) / expm1(k);
}

// Rate formula on the unit segment: b carries the sign of cv, |b| >= 0.005.
double unit_rate(double cv, double t)
{
    const double K = 100.0 / 23.0;
    double b = fmax(0.005, 5 * expm1(K * (1 - fabs(cv))) / expm1(K));
    if (cv < 0) {
        b = -b;
    }
    return expm1(t / b) / expm1(1 / b);
}

struct UnitCase {
    double cv, t, classic, rate;
};

// The worked table of the unit segment from (0, 0) to (1, 1).
const UnitCase unit_table[] = {
    {0.5, 0.25, 0.0649892570, 0.1037491785}, {0.5, 0.5, 0.1964341702, 0.2730381894},
    {0.5, 0.75, 0.4622898824, 0.5492694772}, {-0.5, 0.25, 0.5377101176, 0.4507305228},
    {-0.5, 0.5, 0.8035658298, 0.7269618106}, {-0.5, 0.75, 0.9350107430, 0.8962508215},
    {0.25, 0.5, 0.3486939407, 0.4244915342}, {0.9, 0.5, 0.0004437091, 0.0000008221},
};

TEST(SegmentFormulas, UnitSegmentMatchesWorkedTableAndClosedForm)
{
    for (const UnitCase &c : unit_table) {
        SCOPED_TRACE(testing::Message() << "cv " << c.cv << " t " << c.t);
        double classic = segment_classic(0, 0, 1, 1, c.cv, c.t);
        double rate = segment_rate(0, 0, 1, 1, c.cv, c.t);
        EXPECT_NEAR(classic, c.classic, 5e-11);
        EXPECT_NEAR(rate, c.rate, 5e-11);
        EXPECT_NEAR(classic, unit_classic(c.cv, c.t), 1e-12);
        EXPECT_NEAR(rate, unit_rate(c.cv, c.t), 1e-12);
    }
}

TEST(SegmentFormulas, ScaledSegmentMatchesWorkedValues)
{
    // From (100, 0.2) to (300, 0.8) at x = 150.
    EXPECT_NEAR(segment_linear(100, 0.2, 300, 0.8, 150), 0.35, 1e-15);
    EXPECT_NEAR(segment_classic(100, 0.2, 300, 0.8, 0.5, 150), 0.2389935542, 5e-11);
    EXPECT_NEAR(segment_classic(100, 0.2, 300, 0.8, -0.5, 150), 0.5226260706, 5e-11);
    EXPECT_NEAR(segment_rate(100, 0.2, 300, 0.8, 0.5, 150), 0.2622495071, 5e-11);
    EXPECT_NEAR(segment_rate(100, 0.2, 300, 0.8, -0.5, 150), 0.4704383137, 5e-11);
    // The shape does not change under a linear mapping of x and y.
    EXPECT_NEAR(segment_classic(100, 0.2, 300, 0.8, 0.5, 150), 0.2 + 0.6 * unit_classic(0.5, 0.25),
                1e-12);
    EXPECT_NEAR(segment_rate(100, 0.2, 300, 0.8, -0.5, 150), 0.2 + 0.6 * unit_rate(-0.5, 0.25),
                1e-12);
}

TEST(SegmentFormulas, CurveRateGivesWorkedIntermediates)
{
    double rate, scale;
    curve_rate(0.5, &rate, &scale);
    EXPECT_NEAR(rate, 1.9585245455, 5e-11);
    EXPECT_NEAR(scale, 0.1642343544, 5e-11);
    EXPECT_NEAR(1 / rate, 0.5105884439, 5e-11);
    curve_rate(-0.5, &rate, &scale);
    EXPECT_NEAR(rate, -1.9585245455, 5e-11);
    EXPECT_NEAR(scale, -1.1642343544, 5e-11);
    curve_rate(0.25, &rate, &scale);
    EXPECT_NEAR(1 / rate, 1.6427813074, 5e-11);
    // Near 0 the rate tends to 1/5; at the floor of b it is 200.
    curve_rate(1e-12, &rate, &scale);
    EXPECT_NEAR(rate, 0.2, 1e-9);
    curve_rate(0.9830860935809689, &rate, &scale);
    EXPECT_NEAR(rate, 200, 1e-9);
    curve_rate(-0.995, &rate, &scale);
    EXPECT_DOUBLE_EQ(rate, -200);
}

TEST(SegmentFormulas, RateSaturatesAtTheFloorOfB)
{
    for (double t : {0.1, 0.5, 0.9, 0.999}) {
        EXPECT_EQ(segment_rate(0, 0, 1, 1, 0.99, t), segment_rate(0, 0, 1, 1, 0.995, t));
        EXPECT_EQ(segment_rate(0, 0, 1, 1, -0.99, t), segment_rate(0, 0, 1, 1, -0.995, t));
    }
}

TEST(SegmentFormulas, ChoiceFollowsModeClassicAndCurve)
{
    struct Case {
        int mode, classic;
        double cv;
        segment_formula expected;
    };
    const Case cases[] = {
        {0, 1, 0.5, SEGMENT_LINEAR},      {0, 0, -0.5, SEGMENT_LINEAR},
        {1, 1, 0, SEGMENT_LINEAR},        {1, 0, 0, SEGMENT_LINEAR},
        {1, 1, 0.000999, SEGMENT_LINEAR}, {1, 1, -0.000999, SEGMENT_LINEAR},
        {1, 1, 0.001, SEGMENT_CLASSIC},   {1, 1, -0.001, SEGMENT_CLASSIC},
        {1, 1, 0.5, SEGMENT_CLASSIC},     {1, 0, 1e-9, SEGMENT_RATE},
        {1, 0, -0.5, SEGMENT_RATE},       {1, 0, NAN, SEGMENT_LINEAR},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(segment_choose(c.mode, c.classic, c.cv), c.expected)
            << "mode " << c.mode << " classic " << c.classic << " cv " << c.cv;
    }
}

TEST(SegmentFormulas, ThresholdsOfClassicAndRate)
{
    // Classic: just below 0.001 is exactly the straight line, 0.001 is not.
    EXPECT_EQ(segment_value(0, 0, 1, 1, 0.000999, 0.5, 1, 1), 0.5);
    EXPECT_NEAR(segment_value(0, 0, 1, 1, 0.001, 0.5, 1, 1), 0.4923402824, 5e-11);
    // Rate has no threshold.
    EXPECT_NEAR(segment_value(0, 0, 1, 1, 1e-9, 0.5, 1, 0), 0.4750208124, 5e-11);
    EXPECT_NEAR(segment_value(0, 0, 1, 1, -1e-9, 0.5, 1, 0), 0.5249791876, 5e-11);
    EXPECT_EQ(segment_value(0, 0, 1, 1, 0, 0.5, 1, 0), 0.5);
    // Linear mode ignores the curve.
    EXPECT_EQ(segment_value(0, 0, 4, 2, 0.9, 1, 0, 1), 0.5);
}

TEST(SegmentFormulas, NegativeCurveIsThePositiveShapeTurnedAboutTheMiddle)
{
    for (double cv : {0.001, 0.1, 0.37, 0.5, 0.8, 0.995}) {
        for (double t : {0.0, 0.05, 0.3, 0.5, 0.77, 0.95}) {
            SCOPED_TRACE(testing::Message() << "cv " << cv << " t " << t);
            EXPECT_NEAR(segment_classic(0, 0, 1, 1, -cv, t),
                        1 - segment_classic(0, 0, 1, 1, cv, 1 - t), 1e-12);
            EXPECT_NEAR(segment_rate(0, 0, 1, 1, -cv, t), 1 - segment_rate(0, 0, 1, 1, cv, 1 - t),
                        1e-12);
            // A positive curve keeps a rising segment at or below the line.
            EXPECT_LE(segment_classic(0, 0, 1, 1, cv, t), t + 1e-15);
            EXPECT_LE(segment_rate(0, 0, 1, 1, cv, t), t + 1e-15);
        }
    }
}

TEST(SegmentFormulas, EveryFormulaStartsAtTheStartValue)
{
    for (double cv : {-0.995, -0.5, 0.0, 0.3, 0.995}) {
        for (int classic : {0, 1}) {
            EXPECT_NEAR(segment_value(10, -2, 30, 5, cv, 10, 1, classic), -2, 1e-12);
        }
    }
}

TEST(SegmentFormulas, DegenerateInputStaysFinite)
{
    // A segment without width answers its end value instead of dividing by 0.
    EXPECT_EQ(segment_value(5, 1, 5, 3, 0.5, 5, 1, 1), 3);
    EXPECT_EQ(segment_value(5, 1, 5, 3, 0, 5, 0, 0), 3);
    // Curves beyond the stored limits still give a finite classic shape.
    EXPECT_TRUE(isfinite(segment_classic(0, 0, 1, 1, 7, 0.5)));
    EXPECT_TRUE(isfinite(segment_classic(0, 0, 1, 1, -7, 0.5)));
}

TEST(ClassicSteps, GivesWorkedValues)
{
    double start, ratio;
    classic_steps(20, 0.5, &start, &ratio);
    EXPECT_NEAR(start, 0.0635552151, 5e-11);
    EXPECT_NEAR(ratio, 1.1512786275, 5e-11);
    classic_steps(20, -0.5, &start, &ratio);
    EXPECT_NEAR(start, 1.0635552151, 5e-11);
    EXPECT_NEAR(ratio, 0.8685994651, 5e-11);
    // Closed forms: start = 1 / (e^k - 1), ratio = e^(k/n).
    double k = classic_k(0.5);
    EXPECT_NEAR(start, 1 + 1 / expm1(k), 1e-12);
    EXPECT_NEAR(ratio, exp(-k / 20), 1e-12);
}

TEST(ClassicSteps, NoStepsGiveTheNeutralPair)
{
    double start, ratio;
    classic_steps(0, 0.5, &start, &ratio);
    EXPECT_EQ(start, 1);
    EXPECT_EQ(ratio, 1);
    classic_steps(-3, -0.5, &start, &ratio);
    EXPECT_EQ(start, 2);
    EXPECT_EQ(ratio, 1);
}

TEST(ClassicSteps, SamplingReproducesTheClassicFormula)
{
    // The drawing's recurrence: 21 samples of a segment from (0, 0.2) to
    // (1, 0.9), m multiplied by ratio after each sample.
    for (double cv : {0.05, 0.5, 0.995, -0.2, -0.5, -0.995}) {
        double start, ratio;
        classic_steps(20, cv, &start, &ratio);
        double y0 = 0.2, y1 = 0.9;
        double d = cv >= 0 ? y1 - y0 : y0 - y1;
        double m = start;
        for (int i = 0; i <= 20; i++) {
            double t = i / 20.0;
            EXPECT_NEAR(y0 + (m - start) * d, y0 + (y1 - y0) * unit_classic(cv, t), 1e-9)
                << "cv " << cv << " sample " << i;
            m *= ratio;
        }
    }
}

} // namespace
