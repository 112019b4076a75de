/*
 * Checks the text helpers against expected results: key codes applied to a string, quoted values
 * and file names cut out of text, settings lines with aligned '=' signs, and lines saved to disk.
 * Where a helper edits its string in place, the loop hands it a fresh copy for each row. The last
 * test covers the defaults of CBaseFile and CBaseFileManager and the text for file sizes.
 */
#include "core/TextHelpers.h"

#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include "core/BaseFile.h"
#include "tests/support/TempDir.h"

TEST(TextHelpers, ApplyKeyToString) {
  // Backspace on an empty string still reports a change. Code 96 is refused although its neighbour
  // 97 is taken, and the keypad operators give their characters while keypad 1 does not. 0xD800 is
  // a surrogate, which has no valid UTF-8 form.
  struct Case {
    int key;
    std::string before;
    std::string after;
    bool changed;
  } cases[] = {
      {SDLK_BACKSPACE, "", "", true},   {SDLK_BACKSPACE, "ab", "a", true}, {97, "x", "xa", true},
      {65, "x", "xA", true},            {'7', "", "7", true},            {' ', "a", "a ", true},
      {'~', "", "~", true},             {'\\', "", "\\", true},          {96, "x", "x", false},
      {SDLK_KP_PLUS, "", "+", true},    {SDLK_KP_DIVIDE, "", "/", true}, {SDLK_KP_MULTIPLY, "", "*", true},
      {SDLK_KP_MINUS, "", "-", true},   {SDLK_KP_PERIOD, "", ".", true}, {SDLK_KP_1, "x", "x", false},
      {SDLK_RETURN, "x", "x", false},   {SDLK_DELETE, "x", "x", false},  {SDLK_LEFT, "x", "x", false},
      {SDLK_TAB, "x", "x", false},      {SDLK_ESCAPE, "x", "x", false},
      // Characters beyond ASCII are kept as UTF-8, whole; Backspace takes them whole.
      {0xFC, "L", "L\xC3\xBC", true},   {0xDF, "", "\xC3\x9F", true},  {0x20AC, "", "\xE2\x82\xAC", true},
      {0x1F600, "", "\xF0\x9F\x98\x80", true},
      {SDLK_BACKSPACE, "L\xC3\xBC", "L", true}, {SDLK_BACKSPACE, "\xE2\x82\xAC", "", true},
      {0xD800, "x", "x", false},        {SDLK_F1, "x", "x", false},      {SDLK_KP_ENTER, "x", "x", false},
  };
  for (const auto& c : cases) {
    std::string text = c.before;
    bool changed = false;
    ApplyKeyToString(c.key, text, changed);
    EXPECT_EQ(text, c.after) << c.key;
    EXPECT_EQ(changed, c.changed) << c.key;
  }
  std::string text = "a";
  bool changed = true;
  ApplyKeyToString(96, text, changed);
  EXPECT_TRUE(changed);  // never reset
}

TEST(TextHelpers, QuotedValuesAndPaths) {
  // The text is cut at its last quote, then everything up to the quote before it goes too. With a
  // single quote only the first cut applies, which leaves "before ", and without a quote the
  // result is empty.
  struct Filter {
    std::string line, value;
  } filters[] = {{"name = \"Gobo set 1\"", "Gobo set 1"},
                 {"name = plain", ""},
                 {"before \" after", "before "},
                 {"a \"b\" c \"d\"", "d"},
                 {"\"\"", ""}};
  for (const auto& c : filters) {
    std::string text = c.line;
    FilterLastCompoundFromString(text);
    EXPECT_EQ(text, c.value) << c.line;
  }
  // This one spans from the first quote to the last, so inner quotes stay. A missing closing quote
  // takes the rest, and text without quotes comes back unchanged.
  EXPECT_EQ(ExtractStringFromCompound("k=\"a\" \"b\""), "a\" \"b");
  EXPECT_EQ(ExtractStringFromCompound("k=\"tail"), "tail");
  EXPECT_EQ(ExtractStringFromCompound("none"), "none");

  // Both slashes separate folders, and only the last dot of the name itself counts: the dot in
  // "dir.d" is ignored, and ".hidden" leaves nothing.
  struct Path {
    std::string path;
    bool keep;
    std::string name;
  } paths[] = {{"dir/sub/file.txt", false, "file"}, {"dir/sub/file.txt", true, "file.txt"},
               {"dir.d/file", false, "file"},        {"dir.d/file", true, "file"},
               {"C:\\data\\a.txt", false, "a"},      {"dir/.hidden", false, ""},
               {"plain.tar.gz", false, "plain.tar"}};
  for (const auto& c : paths) EXPECT_EQ(ExtractFileFromPath(c.path, c.keep), c.name) << c.path;

  // Here only the backslash counts as a separator, so the path with '/' below stays whole.
  std::string windows = "C:\\data\\a.txt";
  RemoveFileFromPath(windows);
  EXPECT_EQ(windows, "C:\\data");
  std::string unix_path = "dir/a.txt";
  RemoveFileFromPath(unix_path);
  EXPECT_EQ(unix_path, "dir/a.txt");
  EXPECT_EQ(RemoveExtension("a.b.c"), "a.b");
  EXPECT_EQ(RemoveExtension("abc"), "abc");
}

TEST(TextHelpers, LineWriters) {
  std::vector<std::string> lines;
  // The last two arguments are the indent level, four spaces each, and the column of the '=',
  // counted from the start of the line: 4 spaces + "Mode" is 8, padded to 12.
  SaveBool(lines, true, "Mode", 1, 12);
  SaveBool(lines, false, "Mode", 0, 0);
  SaveUnsigned(lines, 4294967295u, "Count", 0, 8);
  SaveString(lines, "a b", "LongKeyName", 1, 6);  // the key already reaches the column
  // A negative indent counts as none.
  SaveFloat(lines, 0.5f, "F", -2, 3);
  // K, "= ", two quotes and 300 characters make 305.
  SaveString(lines, std::string(300, 'x'), "K", 0, 0);
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0], "    Mode    = ON");
  EXPECT_EQ(lines[0].find('='), 12u);
  EXPECT_EQ(lines[1], "Mode= OFF");
  EXPECT_EQ(lines[2], "Count   = 4294967295");
  EXPECT_EQ(lines[3], "    LongKeyName= \"a b\"");
  EXPECT_EQ(lines[4], "F  = 0.500000");
  EXPECT_EQ(lines[5].size(), 305u);  // long lines are built whole
}

TEST(TextHelpers, SaveToFileWritesLines) {
  support::TempDir dir("save");
  EXPECT_TRUE(SaveToFile(dir.Path() / "log.txt", std::vector<std::string>{"one", "", "three"}));
  EXPECT_EQ(dir.Read("log.txt"), "one\n\nthree\n");
  // A second save replaces the old content instead of adding to it.
  EXPECT_TRUE(SaveToFile((dir.Path() / "log.txt").string(), std::deque<std::string>{"new"}));
  EXPECT_EQ(dir.Read("log.txt"), "new\n");
  EXPECT_FALSE(SaveToFile(dir.Path() / "no" / "folder.txt", std::vector<std::string>{"x"}));
}

namespace {

// Sets the inherited size directly, so sizes up to 4 GB need no real file.
struct SizedFile : CBaseFile {
  explicit SizedFile(uint32_t size) { m_size = size; }
};

}  // namespace

TEST(BaseFile, DefaultsAndSizeText) {
  CBaseFile file;
  EXPECT_EQ(file.GetLabel(), "");
  EXPECT_EQ(file.GetDate().Save(), "2007-01-01");
  EXPECT_FALSE(file.GetValid() || file.GetDirectory() || file.GetReadOnly());
  // Sizes are cut to whole units, so one byte short of 1 MB is still 1023kB, and MB is the largest
  // unit, even at 4095.
  struct Case {
    uint32_t size;
    std::string text;
  } cases[] = {{0, "0"},           {1023, "1023"},        {1024, "1kB"},
               {1048575, "1023kB"}, {1048576, "1MB"}, {4294967295u, "4095MB"}};
  for (const auto& c : cases) EXPECT_EQ(SizedFile(c.size).GetSize(), c.text);
  CBaseFileManager manager;
  EXPECT_FLOAT_EQ(manager.GetProgress(), -1.0f);
  EXPECT_EQ(manager.GetImportFilter(), "ufcamplbg");
}
