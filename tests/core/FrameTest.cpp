/*
 * Exercises a frame of blades plus one rotation through its setters, arithmetic and text form.
 * Setters and operators keep values between 0 and 1, while Load stores numbers as they stand. A
 * new frame has its blades at 0 and its rotation at 0.5, so parts that an operation left alone can
 * be told apart.
 */
#include "core/Frame.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

CFrame AllBlades(float v) {
  CFrame frame;
  for (int i = 0; i < CFrame::c_blades; ++i) frame.SetBlade(i, v);
  return frame;
}

void ExpectAll(const CFrame& frame, float blades, float rotation) {
  for (int i = 0; i < CFrame::c_blades; ++i) EXPECT_FLOAT_EQ(frame.GetBlade(i), blades) << i;
  EXPECT_FLOAT_EQ(frame.GetRota(), rotation);
}

}  // namespace

TEST(Frame, DefaultsAndSetters) {
  CFrame frame;
  ExpectAll(frame, 0.0f, 0.5f);
  EXPECT_EQ(frame.GetString(), "0 0 0 0 0 0 0 0 0.5");
  frame.Set3(1.5f);
  frame.Set7(-2.0f);
  frame.SetRota(0.25f);
  EXPECT_FLOAT_EQ(frame.Get3(), 1.0f);
  EXPECT_FLOAT_EQ(frame.Get7(), 0.0f);
  // Blade 3 is held to 1 and blade 7 to 0, and the rotation counts too: 1 + 0 + 0.25.
  EXPECT_FLOAT_EQ(frame.Sum(), 1.25f);
  EXPECT_TRUE(CFrame() < frame);
  EXPECT_TRUE(frame > CFrame());
}

TEST(Frame, ArithmeticStaysInRange) {
  CFrame frame = AllBlades(0.6f);
  frame.SetRota(0.6f);
  CFrame twice = frame;
  twice += frame;
  ExpectAll(twice, 1.0f, 1.0f);
  CFrame diff = frame;
  diff -= twice;
  ExpectAll(diff, 0.0f, 0.0f);
  CFrame negated = frame;
  negated *= -1.0f;
  ExpectAll(negated, 0.0f, 0.0f);
  CFrame half = frame;
  half /= 2.0f;
  ExpectAll(half, 0.3f, 0.3f);
  CFrame by_zero = frame;
  // 0.6 / 0 is infinity, which the upper limit turns into 1.
  by_zero /= 0.0f;
  ExpectAll(by_zero, 1.0f, 1.0f);
  CFrame nothing;  // blades: 0 / 0 is not a number and becomes 0; rotation: 0.5 / 0 becomes 1
  nothing /= 0.0f;
  ExpectAll(nothing, 0.0f, 1.0f);
}

TEST(Frame, LoadAndText) {
  struct Case {
    const char* text;
    int read;
    float blade0, blade2, rotation;
  } cases[] = {
      {"1 2 3", 3, 1.0f, 3.0f, 0.5f},                        // unclamped, the rest kept
      {"0.1 0 0.2 0 0 0 0 0 0.9", 9, 0.1f, 0.2f, 0.9f},
      {"", -1, 0.0f, 0.0f, 0.5f},
      {"   ", -1, 0.0f, 0.0f, 0.5f},
      {"x 1", 0, 0.0f, 0.0f, 0.5f},
      {"0.5 y", 1, 0.5f, 0.0f, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CFrame frame;
    // Blank text gives -1, while text whose first word is no number gives 0.
    EXPECT_EQ(frame.Load(c.text), c.read);
    EXPECT_FLOAT_EQ(frame.Get0(), c.blade0);
    EXPECT_FLOAT_EQ(frame.Get2(), c.blade2);
    EXPECT_FLOAT_EQ(frame.GetRota(), c.rotation);
  }
  CFrame frame;
  frame.Set1(0.1f);
  // Nine significant digits are enough to bring a float back exactly, which the reload below
  // relies on.
  EXPECT_EQ(frame.GetString(), "0 0.100000001 0 0 0 0 0 0 0.5");
  CFrame back;
  EXPECT_EQ(back.Load(frame.GetString()), 9);
  EXPECT_EQ(back, frame);
}
