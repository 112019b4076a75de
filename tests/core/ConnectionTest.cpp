/*
 * Checks how an address and a universe are written, read and compared as one connection.
 */
#include "core/Connection.h"

#include <gtest/gtest.h>

// Universe 1 prints as B, counting from A, and the port 99 is not printed.
TEST(Connection, Text) {
  CConnection connection(CIpAddress(192, 168, 1, 20, 99));
  connection.SetUniverse(1);
  EXPECT_EQ(connection.GetString(), "192.168.1.20:B");
  EXPECT_EQ(CConnection().GetString(), "-");
  EXPECT_EQ(CConnection(CIpAddress(255, 255, 255, 255)).GetString(), "-");
}

TEST(Connection, Parse) {
  struct Case {
    const char* text;
    bool ok;
    CIpAddress address;
    unsigned universe;
  } cases[] = {
      {"10.0.0.5:B", true, {10, 0, 0, 5}, 1},  {"10.0.0.5:I", true, {10, 0, 0, 5}, 8},
      {"10.0.0.5:Z", true, {10, 0, 0, 5}, 8},  {"10.0.0.5:a", true, {10, 0, 0, 5}, 8},
      {"10.0.0.5", true, {10, 0, 0, 5}, 3},    {"10.0.0.5:", true, {10, 0, 0, 5}, 3},
      {"bad:A", false, {1, 1, 1, 1, 7}, 0},    {"10.0.0.5:8080", true, {10, 0, 0, 5}, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CConnection connection(CIpAddress(1, 1, 1, 1, 7));
    // Without a letter the 3 stays. Letters count from A = 0 up to 8, where small letters and
    // digits end too, and an unreadable address sets 0.
    connection.SetUniverse(3);
    EXPECT_EQ(connection.Parse(c.text), c.ok);
    EXPECT_EQ(connection.GetIp(), c.address);
    EXPECT_EQ(connection.GetUniverse(), c.universe);
  }
  EXPECT_EQ(CConnection("10.0.0.5:C").GetUniverse(), 2);
}

TEST(Connection, EqualityIgnoresPortOrderUsesIt) {
  CConnection a(CIpAddress(10, 0, 0, 1, 80));
  CConnection b(CIpAddress(10, 0, 0, 1, 81));
  // Equality skips the port but the order uses it, so two connections can be equal and still sort
  // apart.
  EXPECT_EQ(a, b);
  EXPECT_TRUE(a < b);
  b.SetUniverse(1);
  EXPECT_NE(a, b);
  CConnection c(CIpAddress(10, 0, 0, 1, 80));
  c.SetUniverse(2);
  EXPECT_TRUE(a < c);
  EXPECT_FALSE(c < a);
  EXPECT_FALSE(a < a);
}
