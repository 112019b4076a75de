#pragma once
// The conformance tables: each row names a promise the screens rely on, with the value the service
// gives and the value it must give, both as text so that a failing row shows both.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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

}  // namespace conformance
