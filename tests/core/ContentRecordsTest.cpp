// A model's content as the records of one answer: every record reads back as written, in order, and
// bytes cut short or claiming more than they hold fail every read from there on instead of making
// lists of any length.
#include <gtest/gtest.h>

#include <string>

#include "core/ContentRecords.h"

namespace {

// One record of each kind, with values past one byte of their encoding; the lengths of lists fit in
// the bytes after them, as a reader asks.
std::string Records() {
  content::CWriter out;
  out.Put(content::TModel{"FP3 Hyperion Tube", "Tube", 7, 540.0f, 270.5f, 3, 300, true, 2, 3, 4, 1});
  out.Put(content::TMode{"32 Pixel RGBW", 2, 32, 32, 3});
  out.Put(content::TSub{5});
  out.Put(content::TPartRecord{part::Gobo, "Wheel 1", 1.25f, 3, 30});
  out.Put(content::TSlot{part::Gobo, 6, "Standard 12", 2, 4});
  out.Put(content::TColour{CColour8(255, 128, 1), "Deep Orange"});
  out.Put(content::TRange{511, rtShake, 200, 255});
  out.Put(content::TChange{"Tech", "notes with\nlines", CDate(2026, 12, 17), CTime(23, 59, 58)});
  return out.Take();
}

// One record of each kind, read in the order Records() writes them.
struct TOneOfEach {
  content::TModel model;
  content::TMode mode;
  content::TSub sub;
  content::TPartRecord part;
  content::TSlot slot;
  content::TColour colour;
  content::TRange range;
  content::TChange change;

  bool ReadFrom(content::CReader& in) {
    return in.Get(model) && in.Get(mode) && in.Get(sub) && in.Get(part) && in.Get(slot) && in.Get(colour) &&
           in.Get(range) && in.Get(change);
  }
};

}  // namespace

TEST(ContentRecordsTest, EveryRecordReadsBackAsWritten) {
  const std::string bytes = Records();
  content::CReader in(bytes);
  TOneOfEach read;
  ASSERT_TRUE(read.ReadFrom(in));
  EXPECT_TRUE(in.AtEnd());
  const auto& [model, mode, sub, part, slot, colour, range, change] = read;
  EXPECT_EQ(model.label, "FP3 Hyperion Tube");
  EXPECT_EQ(model.alias, "Tube");
  EXPECT_EQ(model.class_force, 7u);
  EXPECT_EQ(model.pan, 540.0f);
  EXPECT_EQ(model.tilt, 270.5f);
  EXPECT_TRUE(model.modified);
  EXPECT_EQ(model.matrix_width, 300u);
  EXPECT_EQ(model.modes, 2u);
  EXPECT_EQ(model.subs, 3u);
  EXPECT_EQ(model.parts, 4u);
  EXPECT_EQ(mode.label, "32 Pixel RGBW");
  EXPECT_EQ(mode.matrix_width, 32u);
  EXPECT_EQ(sub.parts, 5u);
  EXPECT_EQ(part.part, part::Gobo);
  EXPECT_EQ(part.time, 1.25f);
  EXPECT_EQ(part.ranges, 30u);
  EXPECT_EQ(slot.gobo, "Standard 12");
  EXPECT_EQ(slot.facet, 6u);
  EXPECT_EQ(colour.colour, CColour8(255, 128, 1));
  EXPECT_EQ(colour.label, "Deep Orange");
  EXPECT_EQ(range.offset, 511u);
  EXPECT_EQ(range.type, rtShake);
  EXPECT_EQ(range.min, 200u);
  EXPECT_EQ(change.notes, "notes with\nlines");
  EXPECT_TRUE(change.date == CDate(2026, 12, 17));
  EXPECT_TRUE(change.time == CTime(23, 59, 58));
}

// Cut short anywhere, the records read fail from the cut on, and a reader never reads past the end;
// a list length or a text length beyond the bytes left fails as well.
TEST(ContentRecordsTest, BytesCutShortOrClaimingTooMuchFailEveryReadFromThere) {
  const std::string bytes = Records();
  for (std::size_t length = 0; length < bytes.size(); ++length) {
    SCOPED_TRACE(length);
    const std::string cut = bytes.substr(0, length);
    content::CReader in(cut);
    TOneOfEach read;
    EXPECT_FALSE(read.ReadFrom(in));
    EXPECT_FALSE(in.Good());
    EXPECT_FALSE(in.Get(read.range)) << "a failed reader stays failed";
  }

  content::CWriter out;
  out.Put(content::TSub{5});
  std::string claims = out.Take();
  content::CReader too_many(claims);
  content::TSub sub;
  EXPECT_FALSE(too_many.Get(sub)) << "five parts cannot follow in no bytes";

  const std::string huge_text = "\xff\xff\xff\xff\x0f";
  content::CReader text(huge_text);
  content::TMode mode;
  EXPECT_FALSE(text.Get(mode));
}
