/*
 * Checks which bytes a hash takes in for arguments and pictures. DigestOf runs one value through a
 * fresh CHash, and the result is compared with the digest of an equal text or, through Sha1Of,
 * with SHA-1 over bytes built by hand. Compile-time checks fix which types a hash accepts at all.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "core/Arg.h"
#include "core/Digest.h"
#include "core/OrlamoImage.h"
#include "core/Sha1.h"

namespace {

CDigest Sha1Of(const std::string& bytes) {
  SHA1 sha;
  sha.Input(bytes.data(), static_cast<unsigned int>(bytes.size()));
  std::array<uint32_t, 5> words{};
  EXPECT_TRUE(sha.Result(reinterpret_cast<unsigned int*>(words.data())));
  return CDigest(words);
}

template <typename T>
CDigest DigestOf(const T& value) {
  CHash hash;
  hash.Input(value);
  return hash.Get();
}

}  // namespace

// A value that is not an argument must not slip in through an argument's implicit conversions.
template <typename V>
concept Hashable = requires(CHash hash, const V& value) { hash.Input(value); };
static_assert(Hashable<CArg> && Hashable<COrlamoImage> && Hashable<unsigned int>);
static_assert(!Hashable<CDmxRange> && !Hashable<CPoint> && !Hashable<CVersion>);

TEST(DigestInputs, ArgumentGoesInAsItsLabel) {
  struct Case {
    CArg arg;
    std::string label;
  } cases[] = {{CArg(0.25f), "25%"}, {CArg(7u), "7"}, {CArg(true), "On"}, {CArg(), "-"}, {CArg("x y"), "x y"}};
  for (const Case& c : cases) EXPECT_EQ(DigestOf(c.arg), DigestOf(c.label)) << c.label;
  EXPECT_NE(DigestOf(CArg(7u)), DigestOf(CArg(8u)));
  // Kinds without a label feed the empty text, whatever their value.
  EXPECT_EQ(DigestOf(CArg(CDmxRange(rtRed, 1, 2, 3))), DigestOf(CArg(CDmxRange())));
}

TEST(DigestInputs, PictureGoesInAsRawPixelsRowByRow) {
  COrlamoImage image(2, 2);
  image.SetPixel(0u, 0u, CColour8(1, 2, 3, 4));
  image.SetPixel(1u, 0u, CColour8(5, 6, 7, 8));
  image.SetPixel(0u, 1u, CColour8(9, 10, 11, 12));
  image.SetPixel(1u, 1u, CColour8(13, 14, 15, 16));
  std::string bytes;
  for (char b = 1; b <= 16; ++b) bytes += b;
  EXPECT_EQ(DigestOf(image), Sha1Of(bytes));

  // Just the last byte changes, 16 to 17, so a picture's digest covers the alpha of its pixels
  // too.
  image.SetPixel(1u, 1u, CColour8(13, 14, 15, 17));
  EXPECT_NE(DigestOf(image), Sha1Of(bytes));
  // A default image adds no bytes, so its digest is that of a hash given nothing.
  EXPECT_EQ(DigestOf(COrlamoImage()), CHash().Get());
}
