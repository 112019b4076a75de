/*
 * Checks CIpAddress as dotted text, as a 32-bit number and as bytes, then the masks and broadcasts
 * derived from it. The last test feeds text to a CUtilsApplicationImpl, which keeps the parsed
 * addresses in order of arrival. Whether the port counts is the thread through all of it: equality
 * includes it, EqualsIgnoringPort and IsLocalIpAddress do not.
 */
#include "core/IpAddress.h"

#include <gtest/gtest.h>

#include "core/UtilsApplicationImpl.h"

// A port may have five digits and wraps at 16 bits, so 70000 is read as 70000 - 65536 = 4464,
// while six digits are refused. A leading zero does not mean octal: 010 is 10.
TEST(IpAddress, ValidateAndParse) {
  struct Case {
    const char* text;
    bool valid;
    CIpAddress parsed;
  } cases[] = {
      {"192.168.1.20", true, {192, 168, 1, 20, 0}},
      {"192.168.1.20:8080", true, {192, 168, 1, 20, 8080}},
      {"010.0.0.1", true, {10, 0, 0, 1, 0}},
      {"255.255.255.255:99999", true, {255, 255, 255, 255, 34463}},
      {"1.2.3.4:70000", true, {1, 2, 3, 4, 4464}},
      {"256.1.1.1", false, {}},
      {"1.2.3", false, {}},
      {"1.2.3.4:", false, {}},
      {"1.2.3.4:123456", false, {}},
      {" 1.2.3.4", false, {}},
      {"1.2.3.4 ", false, {}},
      {"1.2.3.4.5", false, {}},
      {"0001.2.3.4", false, {}},
      {"", false, {}},
  };
  // Every field is nonzero, so a failed Parse that cleared or half filled its target would show.
  const CIpAddress before(9, 9, 9, 9, 99);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(CIpAddress::Validate(c.text), c.valid);
    CIpAddress address = before;
    EXPECT_EQ(address.Parse(c.text), c.valid);
    EXPECT_EQ(address, c.valid ? c.parsed : before);
  }
}

TEST(IpAddress, NumberFormAndEquality) {
  CIpAddress address(10, 0, 0, 1);
  // The first byte is the highest: 10 << 24 plus 1.
  EXPECT_EQ(address.GetIp(), 0x0A000001u);
  CIpAddress copy;
  copy.SetIp(address.GetIp());
  EXPECT_EQ(copy, address);
  EXPECT_EQ(copy.GetByte(0), 10);
  copy.SetPort(5);
  EXPECT_NE(copy, address);
  EXPECT_TRUE(CIpAddress::EqualsIgnoringPort(copy, address));
  EXPECT_FALSE(CIpAddress::EqualsIgnoringPort(CIpAddress(10, 0, 0, 2), address));
  EXPECT_EQ(CIpAddress(192, 168, 1, 20, 80).GetString(), "192.168.1.20:80");
  EXPECT_EQ(CIpAddress::c_local_host, CIpAddress(127, 0, 0, 1, 0));
}

TEST(IpAddress, MasksAndBroadcast) {
  EXPECT_EQ(CIpAddress::CreateMask({10, 1, 2, 3}), CIpAddress(255, 255, 255, 0));
  EXPECT_EQ(CIpAddress::CreateMask({172, 16, 0, 1}), CIpAddress(255, 255, 0, 0));
  EXPECT_EQ(CIpAddress::CreateMask({128, 0, 0, 1}), CIpAddress(255, 255, 0, 0));
  EXPECT_EQ(CIpAddress::CreateMask({191, 0, 0, 1}), CIpAddress(255, 255, 0, 0));
  EXPECT_EQ(CIpAddress::CreateMask({192, 168, 0, 1}), CIpAddress(255, 255, 255, 0));
  EXPECT_EQ(CIpAddress::GetMaskedBroadcast({172, 16, 5, 9, 7}, CIpAddress::c_mask_class_b),
            CIpAddress(172, 16, 255, 255, 7));
  EXPECT_EQ(CIpAddress::GetMaskedBroadcast({10, 1, 2, 3}, CIpAddress::c_mask_class_a), CIpAddress(10, 255, 255, 255));
  EXPECT_EQ(CIpAddress::GetMaskedBroadcast({10, 1, 2, 3}, CIpAddress::c_mask_class_c), CIpAddress(10, 1, 2, 255));
  // The second byte follows only when the third is masked too.
  EXPECT_EQ(CIpAddress::GetMaskedBroadcast({10, 1, 2, 3}, {255, 0, 255, 0}), CIpAddress(10, 1, 2, 255));
}

TEST(UtilsApplicationImpl, CachesOnlyNewRealAddresses) {
  CUtilsApplicationImpl utils;
  for (const char* text : {"127.0.0.1", "0.0.0.0", "169.254.3.4", "not an address", "10.0.0.5", "10.0.0.5",
                           "10.0.0.5:80", "192.168.1.2"})
    utils.AddNewIP(text);
  ASSERT_EQ(utils.GetCashedIpAddressCount(), 3u);
  EXPECT_EQ(utils.GetCashedIpAddress(0), CIpAddress(10, 0, 0, 5));
  // Same host as entry 0, but the port makes it a new address.
  EXPECT_EQ(utils.GetCashedIpAddress(1), CIpAddress(10, 0, 0, 5, 80));
  EXPECT_EQ(utils.GetCashedIpAddress(2), CIpAddress(192, 168, 1, 2));
  // An index past the end gives a default address.
  EXPECT_EQ(utils.GetCashedIpAddress(3), CIpAddress());
  EXPECT_TRUE(utils.IsLocalIpAddress({192, 168, 1, 2, 4000}));
  EXPECT_FALSE(utils.IsLocalIpAddress({192, 168, 1, 3}));
}
