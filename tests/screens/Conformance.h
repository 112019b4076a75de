#pragma once
// The conformance tables: each row names a promise the screens rely on, with the value the service
// gives and the value it must give, both as text so that a failing row shows both.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Colour.h"
#include "core/Rect.h"

namespace conformance {

struct Row {
  std::string promise;
  std::string actual;
  std::string expected;
};

inline void Check(const std::vector<Row>& rows) {
  for (const Row& row : rows) EXPECT_EQ(row.actual, row.expected) << row.promise;
}

inline std::string Text(bool flag) { return flag ? "true" : "false"; }
inline std::string Rgba(const CColour8& c) {
  return std::to_string(c.GetRed()) + "," + std::to_string(c.GetGreen()) + "," + std::to_string(c.GetBlue()) + "," +
         std::to_string(c.GetAlpha());
}
inline std::string Box(const CRect& r) {
  return std::to_string(r.GetLeft()) + "," + std::to_string(r.GetTop()) + " " + std::to_string(r.GetWidth()) + "x" +
         std::to_string(r.GetHeight());
}

}  // namespace conformance
