#include <gtest/gtest.h>

#include <vector>

#include "core/OrlamoImage.h"

using TBytes = std::vector<unsigned char>;

TEST(OrlamoImageCoded, HeaderAndCodedPixels) {
  // Two pixels of red 7, green 7 (blue 7, then blue 0): the RGB stream 7 7 7 7 0 0.
  COrlamoImage picture(2, 1);
  picture.SetPixel(0u, 0u, CColour8(7, 7, 7));
  picture.SetPixel(1u, 0u, CColour8(7, 0, 0, 10));  // alpha is not stored
  TBytes bytes = {0xEE};
  picture.Save(bytes);
  // Codes 7, 256 ("7 7"), 7, 0, 0 at 16 bits.
  EXPECT_EQ(bytes, (TBytes{0xEE, 1, 2, 1, 16, 7, 0, 0, 1, 7, 0, 0, 0, 0, 0}));

  COrlamoImage back;
  ASSERT_TRUE(back.Load(TBytes(bytes.begin() + 1, bytes.end())));
  ASSERT_EQ(back.GetWidth(), 2);
  ASSERT_EQ(back.GetHeight(), 1);
  EXPECT_EQ(back.GetPixel(0u, 0u), CColour8(7, 7, 7, 255));
  EXPECT_EQ(back.GetPixel(1u, 0u), CColour8(7, 0, 0, 255));
}

TEST(OrlamoImageCoded, RoundTripOfALargerPicture) {
  COrlamoImage picture(255, 40);
  for (unsigned y = 0; y < 40; ++y)
    for (unsigned x = 0; x < 255; ++x)
      picture.SetPixel(x, y, CColour8(static_cast<int>(x), static_cast<int>((x * y) % 7), static_cast<int>(y)));
  TBytes bytes;
  picture.Save(bytes);
  COrlamoImage back(3, 3);
  ASSERT_TRUE(back.Load(bytes));
  EXPECT_TRUE(back == picture);

  // A flat picture of the largest size codes far below its raw size.
  COrlamoImage flat(255, 255);
  flat.Fill(CColour8(40, 50, 60));
  TBytes flat_bytes;
  flat.Save(flat_bytes);
  EXPECT_LT(flat_bytes.size(), 255u * 255 * 3 / 50);
  ASSERT_TRUE(back.Load(flat_bytes));
  EXPECT_TRUE(back == flat);
}

TEST(OrlamoImageCoded, ShortOrForeignVectorsAndCutStreams) {
  COrlamoImage picture(2, 2);
  picture.Fill(CColour8(1, 2, 3));
  const COrlamoImage before = picture;
  for (const TBytes& bytes : {TBytes{}, TBytes{1, 2, 2}, TBytes{2, 2, 2, 16, 0}, TBytes{1, 2, 2, 0, 5}, TBytes{1, 2, 2, 17}}) {
    EXPECT_FALSE(picture.Load(bytes));
    EXPECT_TRUE(picture == before);
  }

  // A stream that ends early gives 0 for the channels it does not reach.
  ASSERT_TRUE(picture.Load(TBytes{1, 2, 1, 16, 9, 0, 8, 0, 7, 0, 6, 0}));
  EXPECT_EQ(picture.GetPixel(0u, 0u), CColour8(9, 8, 7));
  EXPECT_EQ(picture.GetPixel(1u, 0u), CColour8(6, 0, 0));

  // Only the low byte of a side is stored.
  TBytes wide;
  COrlamoImage(257, 1).Save(wide);
  EXPECT_EQ(wide[1], 1);
}

TEST(OrlamoImageCoded, StreamHelpers) {
  COrlamoImage picture;
  TBytes bytes;
  picture.AddToStream(bytes, 4);
  picture.AddToStream(bytes, 5);
  EXPECT_EQ(picture.RemoveFromStream(bytes), 4);
  EXPECT_EQ(picture.RemoveFromStream(bytes), 5);
  EXPECT_EQ(picture.RemoveFromStream(bytes), 0);
  std::queue<unsigned char> queue;
  for (unsigned char b : {10, 20, 30, 40}) queue.push(b);
  EXPECT_EQ(picture.RemoveRgbFromStream(queue), CColour8(10, 20, 30, 255));
  EXPECT_EQ(picture.RemoveRgbFromStream(queue), CColour8(40, 0, 0, 255));
  EXPECT_TRUE(queue.empty());
}
