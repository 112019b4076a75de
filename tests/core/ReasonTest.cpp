// A reason the program words itself keeps what it puts in apart from its phrase: rendered, every
// phrase in it (nested ones too) reads in the words the translation gives its key, and what was put
// in reads as it came, whatever bytes a label or a path holds.
#include "core/Reason.h"

#include <gtest/gtest.h>

#include <string>

#include "core/Shortage.h"

namespace {

// A translation that shows which words it gave: the key in brackets, its places kept.
std::string Bracketed(const std::string& key) { return "<" + key + ">"; }

// Every byte a path may hold (all but NUL), the marks' own second bytes among them.
std::string EveryByteButNul() {
  std::string bytes;
  for (int c = 1; c < 256; ++c) bytes += static_cast<char>(c);
  return bytes;
}

TEST(Reason, RendersEachPhraseInTheGivenWordsAndWhatItPutsInAsItCame) {
  const std::string path_bytes = EveryByteButNul();
  const std::string nested = reasons::Make(TReason::FileNotRead, {"Acme.xml", reasons::Make(TReason::NamedPipe)});
  struct Case {
    const char* name;
    std::string reason;
    std::string english;
    std::string translated;
  };
  const Case cases[] = {
      {"system's words", "No space left on device", "No space left on device", "No space left on device"},
      {"no places", reasons::Make(TReason::ModelsNotRead), "its models could not be read",
       "<its models could not be read>"},
      {"memory", std::string(shortage::c_not_enough_memory), "not enough memory", "<not enough memory>"},
      // What is put in is never read for places, brackets or bars of its own.
      {"label of any printable", reasons::Make(TReason::FileExists, {"%2 [a|b] \"q\" \\ ~"}),
       "the file \"%2 [a|b] \"q\" \\ ~\" exists already", "<the file \"%2 [a|b] \"q\" \\ ~\" exists already>"},
      {"path of any byte", reasons::Make(TReason::FileNotRead, {path_bytes, "Not a directory"}),
       "its file \"" + path_bytes + "\" could not be read (Not a directory)",
       "<its file \"" + path_bytes + "\" could not be read (Not a directory)>"},
      {"empty argument", reasons::Make(TReason::Named, {"", "Permission denied"}), "\"\": Permission denied",
       "<\"\": Permission denied>"},
      // A reason within a reason, twice over, each translated where it stands.
      {"nested", reasons::Make(TReason::Named, {"Acme", nested}),
       "\"Acme\": its file \"Acme.xml\" could not be read (a named pipe, not a file)",
       "<\"Acme\": <its file \"Acme.xml\" could not be read (<a named pipe, not a file>)>>"},
      // Places in the order the translation puts them, any of them twice.
      {"three places", reasons::Make(TReason::PutBackIntoFailed, {"Mine", "Mine.xml", "File exists"}),
       "could not put \"Mine\" back into \"Mine.xml\": File exists",
       "<could not put \"Mine\" back into \"Mine.xml\": File exists>"},
      // A list of reasons with the words between them as they came.
      {"list",
       reasons::Make(TReason::WouldLack, {reasons::Make(TReason::Named, {"A", "x"}) + "; " +
                                          reasons::Make(TReason::Named, {"B", reasons::Make(TReason::Device)})}),
       "nothing was written, as it would lack \"A\": x; \"B\": a device, not a file",
       "<nothing was written, as it would lack <\"A\": x>; <\"B\": <a device, not a file>>>"},
      {"words around", "before " + reasons::Make(TReason::ModelsNotRead) + " after",
       "before its models could not be read after", "before <its models could not be read> after"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(reasons::English(c.reason), c.english);
    EXPECT_EQ(reasons::Render(c.reason, &Bracketed), c.translated);
    EXPECT_EQ(reasons::Holds(c.reason), c.reason != c.english);
  }
}

TEST(Reason, TheMemoryReasonIsTheOneMadeForItAndOneCutShortStillRendersWithoutItsMarks) {
  EXPECT_EQ(reasons::Make(TReason::NotEnoughMemory), shortage::c_not_enough_memory);
  // The constants code a phrase as Make does, whatever the number of its digits.
  EXPECT_EQ(reasons::Make(TReason::NamedPipe), reasons::c_coded<TReason::NamedPipe>);
  EXPECT_EQ(reasons::Make(TReason::StepShortOfMemory), reasons::c_coded<TReason::StepShortOfMemory>);
  EXPECT_EQ(reasons::English(reasons::c_coded<TReason::StepShortOfMemory>), "There is not enough memory to do it");
  // Held within the string itself, with no allocation, so a step memory refused can still give it.
  EXPECT_EQ(std::string(shortage::c_not_enough_memory).capacity(), std::string().capacity());
  const std::string whole = reasons::Make(TReason::Named, {"Acme", reasons::Make(TReason::FileExists, {"Acme.xml"})});
  for (std::size_t size = 0; size < whole.size(); ++size) {
    SCOPED_TRACE(size);
    const std::string rendered = reasons::English(whole.substr(0, size));
    EXPECT_EQ(rendered.find('\0'), std::string::npos);
  }
}

}  // namespace
