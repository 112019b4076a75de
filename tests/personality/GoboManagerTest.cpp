/*
 * Exercises how gobo libraries are found, named and looked up, and how gobo pictures are sized and
 * read, against files built on disk. Library tests lay out a root folder with one subfolder per
 * library, each with a library.txt and pictures, load it through CGoboManager or a single
 * CGoboLibrary, then compare labels, tags and lookups. Many expectations count exact log text, so
 * a LogCapture is created before the load it watches. The later tests assemble PNG, GIF and JPEG
 * bytes by hand, so that a header can declare sides its few bytes of data do not back, and pass
 * them to CBaseGobo.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/Platform.h"
#include "personality/GoboManager.h"
#include "tests/support/FileHelpers.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Keeps index order, so comparing the result checks positions as well as names.
std::vector<std::string> Labels(const CGoboLibrary& library) {
  std::vector<std::string> labels;
  for (uint32_t i = 0; i < library.GetCount(); ++i) labels.push_back(library.GetItem(i)->GetLabel());
  return labels;
}

std::vector<std::string> LibraryLabels(const CGoboManager& manager) {
  std::vector<std::string> labels;
  for (uint32_t i = 0; i < manager.GetCount(); ++i) labels.push_back(manager.GetItem(i)->GetLabel());
  return labels;
}

// Makes the shared resources folder the given one, as for a program run from it.
class ResourcesPlatform : public CPlatform {
 public:
  // The program path only has to lie in the folder; no file of that name is created. The paths are
  // worked out before the platform is handed to the context.
  explicit ResourcesPlatform(const fs::path& folder) : CPlatform(OS_LINUX) {
    DeterminePaths("", (folder / "brakfeld").string(), "Brakfeld");
    m_context.platform.Give(this);
  }
  void OpenUrl(const std::string&) override {}

 private:
  // A member, so that the context lasts exactly as long as the platform it was given.
  CContext m_context;
};

}  // namespace

// Load() without an argument takes its root from the platform's shared resources. The first round
// runs before glyphs/gobo has been made and still expects both log lines, with zero counts.
TEST(GoboManager, LoadReadsGlyphsGoboOfTheSharedResourcesAndLogsTheCounts) {
  support::TempDir resources("resources");
  ResourcesPlatform platform(resources.Path());
  const fs::path root = resources.Path() / "glyphs" / "gobo";
  {
    // The inner scope ends this capture and manager before the second load, whose messages are
    // then counted from zero.
    support::LogCapture log;
    CGoboManager manager(nullptr);
    manager.Load();
    EXPECT_EQ(manager.GetCount(), 0u);
    EXPECT_EQ(log.Count("[GoboManager] Loading gobos from \"" + root.string() + "\""), 1u);
    EXPECT_EQ(log.Count("[GoboManager] 0 libraries loaded (0 gobos)"), 1u);
  }
  support::MakeLibrary(root, "Standard", "\"GB_\"\n\"basics\"\n", {"open.gif", "closed.bmp"});
  support::MakeLibrary(root, "Beams", "\"BM_\"\n\"beams\"\n", {"one.jpg"});
  support::LogCapture log;
  CGoboManager manager(nullptr);
  manager.Load();
  // Made as Standard, then Beams, but listed in path order.
  EXPECT_EQ(LibraryLabels(manager), (std::vector<std::string>{"Beams", "Standard"}));
  EXPECT_EQ(manager.GetCountGobos(), 3u);
  EXPECT_EQ(log.Count("[GoboManager] 2 libraries loaded (3 gobos)"), 1u);
}

TEST(GoboManager, RootEntriesBecomeLibrariesInPathOrderUpToSixtyFour) {
  support::TempDir root("gobo");
  // Makes 65 folders, one over the limit, in descending order, so that neither creation order nor
  // its effect on the directory listing can pass for sorting.
  for (int i = 64; i >= 0; --i) {
    char name[16];
    // Two digits make path order equal number order; without the padding lib10 would come before
    // lib2.
    std::snprintf(name, sizeof name, "lib%02d", i);
    support::MakeLibrary(root.Path(), name, "\"P_\"\n\"n\"\n");
  }
  support::LogCapture log;
  CGoboManager manager(nullptr);
  manager.Load(root.Path());
  ASSERT_EQ(manager.GetCount(), 64u);
  EXPECT_EQ(manager.GetItem(0u)->GetLabel(), "lib00");
  EXPECT_EQ(manager.GetItem(63u)->GetLabel(), "lib63");
  // The library left out is the last in path order, not the last one created.
  EXPECT_EQ(manager.GetItem(std::string("lib64")), nullptr);
  EXPECT_EQ(manager.GetItem(64u), nullptr);
  EXPECT_EQ(log.Count("The maximum number of gobo libaries is 64.\nTherefor one or more libaries are not loaded from \"" +
                      root.Path().string() + "\"."),
            1u);
  EXPECT_EQ(log.Count("64 libraries loaded (0 gobos)"), 1u);
}

// Only the exact name .svn is skipped: .SVN loads as a library. A plain file at the root becomes a
// library too, but an empty one without a prefix, even though its text looks like a library.txt.
TEST(GoboManager, FilesAndSvnFoldersAtTheRoot) {
  support::TempDir root("gobo");
  support::WriteFile(root.Path() / "readme.txt", "\"GB_\"\n\"notes\"\n");
  fs::create_directories(root.Path() / ".svn");
  support::MakeLibrary(root.Path(), ".SVN", "\"SV_\"\n\"kept\"\n", {"a.bmp"});
  support::MakeLibrary(root.Path(), "beta", "\"B_\"\n\"n\"\n", {"x.bmp"});
  support::MakeLibrary(root.Path(), "Alpha", "\"A_\"\n\"n\"\n", {"y.bmp"});
  // Pictures in a subfolder of a library are not taken: Alpha ends up with y alone.
  support::WriteFile(root.Path() / "Alpha" / "inner" / "deep.bmp", "");
  support::LogCapture log;
  CGoboManager manager(nullptr);
  manager.Load(root.Path());
  // The order is by byte value: '.' before 'A' before 'b', so capitals sort ahead of small
  // letters.
  EXPECT_EQ(LibraryLabels(manager), (std::vector<std::string>{".SVN", "Alpha", "beta", "readme.txt"}));
  const CGoboLibrary* readme = manager.GetItem(std::string("README.TXT"));
  ASSERT_NE(readme, nullptr);
  EXPECT_EQ(readme->GetCount(), 0u);
  EXPECT_EQ(readme->GetPrefix(), "");
  // One message, for readme.txt. The empty .svn folder has no library.txt either, so a second
  // message would mean it had been tried.
  EXPECT_EQ(log.Count("[GoboLibrary] Could not find corresponding \"library.txt\"."), 1u);
  EXPECT_EQ(Labels(*manager.GetItem(std::string("alpha"))), std::vector<std::string>{"y"});
}

// The first non-empty line gives the prefix, the second the notes, later ones are ignored. The
// value is what stands before the line's last quote, back to the previous quote or the line start:
// prefix: "x" "GB_" gives GB_, GB_" gives GB_, "GB_ gives nothing, and a line without quotes gives
// nothing. The case with a long tail shows that size does not matter once both lines are complete.
TEST(GoboLibrary, LibraryTextLines) {
  struct Case {
    std::string text;
    std::string prefix;
    std::string notes;
  } cases[] = {
      {"\"GB_\"\n\"Standard gobos\"\n", "GB_", "Standard gobos"},
      {"prefix: \"x\" \"GB_\"\r\n\"notes\" trailing\r\n", "GB_", "notes"},
      {"\"GB_\n\"notes\"", "", "notes"},
      {"GB_\"\nno quotes\n", "GB_", ""},
      {"\n\n\"GB_\"\n\n\"second\"\n\"third\"\n", "GB_", "second"},
      {"\"GB_\"\n\"notes\"\n" + std::string(1 << 20, 'z'), "GB_", "notes"},
  };
  for (const auto& c : cases) {
    support::TempDir root("gobo");
    support::MakeLibrary(root.Path(), "lib", c.text);
    support::LogCapture log;
    CGoboLibrary library(nullptr);
    library.SetPath(root.Path() / "lib");
    library.Load();
    // Shows only the start of the text on failure, since one case is over a megabyte long.
    EXPECT_EQ(library.GetPrefix(), c.prefix) << c.text.substr(0, 40);
    EXPECT_EQ(library.GetNotes(), c.notes) << c.text.substr(0, 40);
    EXPECT_EQ(log.Count("Error reading"), 0u);
  }
}

TEST(GoboLibrary, ShortOrUnreadableLibraryTextKeepsPrefixAndNotesButReadsThePictures) {
  support::TempDir root("gobo");
  const fs::path single = support::MakeLibrary(root.Path(), "single", "\"GB_\"", {"Open.bmp", "dots_2.gif"});
  // Longer than the part that is read, so its line never ends.
  const fs::path huge = support::MakeLibrary(root.Path(), "huge", "\"" + std::string(70 * 1024, 'x') + "\"\n\"notes\"\n");
  const fs::path folder = root.Path() / "folder";
  fs::create_directories(folder / "library.txt");
  const fs::path pipe = root.Path() / "pipe";
  fs::create_directories(pipe);
  // Opening a named pipe for reading normally blocks until a writer comes, so a loader that simply
  // opened library.txt would hang here.
  ASSERT_EQ(mkfifo((pipe / "library.txt").c_str(), 0600), 0);

  for (const fs::path& path : {single, huge, folder, pipe}) {
    support::LogCapture log;
    CGoboLibrary library(nullptr);
    // A preset prefix tells "left alone" apart from "cleared" when the text cannot be used.
    library.SetPrefix("kept");
    library.SetPath(path);
    library.Load();
    EXPECT_EQ(library.GetPrefix(), "kept") << path;
    EXPECT_EQ(library.GetNotes(), "") << path;
    EXPECT_EQ(log.Count("[GoboLibrary] Error reading \"library.txt\"."), 1u) << path;
  }
  // A fresh library without the preset prefix, so the tags are just the labels in capitals.
  CGoboLibrary library(nullptr);
  library.SetPath(single);
  library.Load();
  EXPECT_EQ(Labels(library), (std::vector<std::string>{"Open", "dots_2"}));
  EXPECT_EQ(library.GetItem(0u)->GetTag(), "OPEN");
  EXPECT_EQ(library.GetItem(1u)->GetTag(), "DOTS_2");
}

TEST(GoboLibrary, PicturesByExtensionBmpThenGifThenJpg) {
  support::TempDir root("gobo");
  const fs::path folder = support::MakeLibrary(root.Path(), "lib", "\"gb_\"\n\"n\"\n",
                                      {"c.jpg", "b.Gif", "a.BMP", "d.jpeg", "e.png", "star.big.bmp", "notes.txt"});
  support::WriteFile(folder / "sub" / "f.bmp", "");
  CGoboLibrary library(nullptr);
  library.Load();  // no path yet: nothing happens
  EXPECT_EQ(library.GetCount(), 0u);
  library.SetPath(folder);
  library.Load();
  std::vector<std::string> labels = Labels(library);
  ASSERT_EQ(labels.size(), 4u);
  // Positions follow the listing inside each extension group.
  EXPECT_TRUE((std::vector<std::string>(labels.begin(), labels.begin() + 2) == std::vector<std::string>{"a", "star.big"}) ||
              (std::vector<std::string>(labels.begin(), labels.begin() + 2) == std::vector<std::string>{"star.big", "a"}));
  EXPECT_EQ(labels[2], "b");
  EXPECT_EQ(labels[3], "c");
  const CGobo* star = library.GetItem(std::string("STAR.BIG"));
  ASSERT_NE(star, nullptr);
  // The tag is prefix plus label in capitals, here gb_ and star.big.
  EXPECT_EQ(star->GetTag(), "GB_STAR.BIG");
  EXPECT_EQ(star->GetLibrary(), &library);
  EXPECT_EQ(star->GetIndex(), library.IndexOf(std::string("star.big")));
  // Loading a library lists its pictures without decoding them.
  EXPECT_FALSE(star->GetLoaded());
  EXPECT_EQ(library.IndexOf(std::string("e")), -1);
  // A library that stands alone, outside a manager, has no position.
  EXPECT_EQ(library.GetIndex(), -1);
}

// last.gif heads the list of files to make, yet the bmp group is taken first, so it is picture
// number 2049 and the one dropped.
TEST(GoboLibrary, MoreThan2048PicturesDropTheLastInListingOrder) {
  support::TempDir root("gobo");
  std::vector<std::string> files{"last.gif"};
  for (int i = 0; i < 2048; ++i) files.push_back(std::to_string(i) + ".bmp");
  const fs::path folder = support::MakeLibrary(root.Path(), "many", "\"M_\"\n\"n\"\n", files);
  support::LogCapture log;
  CGoboLibrary library(nullptr);
  library.SetPath(folder);
  library.Load();
  EXPECT_EQ(library.GetCount(), 2048u);
  EXPECT_EQ(library.GetItem(std::string("last")), nullptr);
  EXPECT_EQ(log.Count("[GoboLibrary] The maximum number of gobos loaded per library is 2048.\nTherefor one or more "
                      "gobos are not loaded from \"" + folder.string() + "\"."),
            1u);
}

// A tag is split just after its first underscore: NO_DOTS_2 becomes prefix NO_ and label DOTS_2.
// The first library with that prefix is the only one searched, so a label missing there is not
// looked for in a later library with the same prefix.
TEST(GoboManager, TagsResolveByPrefixUpToTheFirstUnderscoreThenLabelIgnoringCase) {
  support::TempDir root("gobo");
  support::MakeLibrary(root.Path(), "a-first", "\"gb_\"\n\"n\"\n", {"open.bmp", "x.gif", "x.bmp"});
  support::MakeLibrary(root.Path(), "b-second", "\"GB_\"\n\"same prefix\"\n", {"open.bmp", "only.bmp"});
  support::MakeLibrary(root.Path(), "c-numbers", "\"NO_\"\n\"n\"\n", {"01.bmp", "Dots_2.gif"});
  support::MakeLibrary(root.Path(), "d-nounderscore", "\"GB\"\n\"n\"\n", {"OPEN.bmp"});
  CGoboManager manager(nullptr);
  manager.Load(root.Path());
  const CGoboLibrary* first = manager.GetItem(0u);
  const CGobo* open = first->GetItem(std::string("open"));
  ASSERT_NE(open, nullptr);
  for (const char* tag : {"GB_OPEN", "gb_open", "Gb_Open"}) EXPECT_EQ(manager.GetItemGobo(tag), open) << tag;
  EXPECT_EQ(open->GetTag(), "GB_OPEN");
  EXPECT_EQ(manager.GetItem(open), first);
  EXPECT_EQ(first->GetIndex(), 0);

  // The first library holds both x.gif and x.bmp; bmp pictures come first, so the bmp answers to
  // the label.
  const CGobo* x = manager.GetItemGobo("GB_X");
  ASSERT_NE(x, nullptr);
  EXPECT_EQ(x->GetPath().extension(), ".bmp");
  // The second library's prefix is shadowed by the first one.
  EXPECT_EQ(manager.GetItemGobo("GB_ONLY"), nullptr);
  const CGobo* dots = manager.GetItemGobo("NO_DOTS_2");
  ASSERT_NE(dots, nullptr);
  EXPECT_EQ(dots->GetTag(), "NO_DOTS_2");
  EXPECT_EQ(manager.GetItemGobo("NO_01"), manager.GetItem(2u)->GetItem(0u));
  // Without an underscore in its prefix a library cannot be reached.
  EXPECT_EQ(manager.GetItem(3u)->GetItem(0u)->GetTag(), "GBOPEN");
  EXPECT_EQ(manager.GetItemGobo("GBOPEN"), nullptr);
  // In turn: an empty tag, an unknown prefix, a prefix of just the underscore, a known prefix with
  // no label, and a label with no prefix while no library has an empty one.
  for (const char* tag : {"", "XX_OPEN", "_OPEN", "GB_", "OPEN"}) EXPECT_EQ(manager.GetItemGobo(tag), nullptr) << tag;

  support::MakeLibrary(root.Path(), "e-empty", "\"\"\n\"no prefix\"\n", {"gbopen.jpg"});
  // Loading again replaces the libraries rather than adding to them, so e-empty is at position 4.
  // Gobo pointers taken before this call are not used after it.
  manager.Load(root.Path());
  // Without an underscore the whole tag is the label and the prefix is empty, which now matches
  // e-empty.
  const CGobo* plain = manager.GetItemGobo("GBOPEN");
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(manager.GetItem(plain)->GetLabel(), "e-empty");
  EXPECT_EQ(manager.GetItemPrefix(""), manager.GetItem(4u));
}

// The library is chosen by its label, Standard in exactly that case, whatever its prefix. Its
// pictures are found by label in any case, and the default gobo is the open one.
TEST(GoboManager, StandardLibraryGivesTheDefaultAndTheOpenClosedUnknownGobos) {
  support::TempDir root("gobo");
  support::MakeLibrary(root.Path(), "standard", "\"GB_\"\n\"wrong case\"\n", {"open.bmp", "closed.bmp", "unknown.bmp"});
  CGoboManager manager(nullptr);
  manager.Load(root.Path());
  EXPECT_EQ(manager.GetItemDefault(), nullptr);
  EXPECT_EQ(manager.GetGoboOpen(), nullptr);
  EXPECT_EQ(manager.GetGoboClosed(), nullptr);
  EXPECT_EQ(manager.GetGoboUnknown(), nullptr);

  fs::remove_all(root.Path() / "standard");
  support::MakeLibrary(root.Path(), "Standard", "\"ST_\"\n\"n\"\n", {"Open.gif", "CLOSED.bmp"});
  manager.Load(root.Path());
  ASSERT_NE(manager.GetItemDefault(), nullptr);
  EXPECT_EQ(manager.GetItemDefault()->GetTag(), "ST_OPEN");
  EXPECT_EQ(manager.GetGoboOpen(), manager.GetItemDefault());
  EXPECT_EQ(manager.GetGoboClosed()->GetTag(), "ST_CLOSED");
  // A missing picture leaves only its own gobo null; open and closed are still found.
  EXPECT_EQ(manager.GetGoboUnknown(), nullptr);
}

// Loads the libraries from the source tree, so renaming or removing the pictures named here breaks
// this test.
TEST(GoboManager, ShippedLibraries) {
  CGoboManager manager(nullptr);
  manager.Load(fs::path(BRAKFELD_SOURCE_DIR) / "resources" / "glyphs" / "gobo");
  ASSERT_NE(manager.GetItemDefault(), nullptr);
  EXPECT_EQ(manager.GetItemDefault()->GetLibrary()->GetPrefix(), "GB_");
  for (CGobo* gobo : {manager.GetGoboOpen(), manager.GetGoboClosed(), manager.GetGoboUnknown()}) {
    ASSERT_NE(gobo, nullptr);
    // Looking up a gobo's own tag must lead back to the same object, which fails if an earlier
    // library uses the same prefix.
    EXPECT_EQ(manager.GetItemGobo(gobo->GetTag()), gobo);
    EXPECT_FALSE(gobo->GetLoaded());
  }
  EXPECT_NE(manager.GetItemGobo("OF_10-CIRCLES"), nullptr);
}

namespace {

// Most significant byte first, as PNG stores numbers: 6000 is 0x1770 and gives 00 00 17 70.
std::string Big32(uint32_t value) {
  return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
          static_cast<char>(value)};
}

// The CRC-32 that PNG chunks carry, computed bit by bit without a table. A wrong checksum could
// get a picture refused for damage instead of for its size.
uint32_t Crc32(const std::string& bytes) {
  uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char byte : bytes) {
    crc ^= byte;
    // 0 - (crc & 1) is all ones when the low bit is set and zero otherwise, so the polynomial is
    // mixed in only when a 1 is shifted out.
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// The length counts the data alone, while the checksum covers type and data.
std::string PngChunk(const std::string& type, const std::string& data) {
  return Big32(static_cast<uint32_t>(data.size())) + type + data + Big32(Crc32(type + data));
}

// Least significant byte first, as GIF and stored deflate blocks need it; values must fit in 16
// bits.
std::string Little16(unsigned value) { return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)}; }

// An RGBA PNG whose header, its checksum right, declares the sides; at most 1024 bytes of zero rows
// follow, stored uncompressed.
std::string Png(uint32_t width, uint32_t height) {
  // After the sides come 8 bits per channel, colour type RGBA, and zeros for compression, filter
  // and interlace. The explicit length keeps the zero bytes, at which a plain literal would be
  // cut.
  const std::string header = Big32(width) + Big32(height) + std::string("\x08\x06\x00\x00\x00", 5);
  // Each row is a filter byte plus 4 bytes a pixel. A 4 x 4 picture needs 4 * 17 = 68 bytes and is
  // complete; 6000 x 6000 would need 144,006,000 and is cut to 1024. The product is taken in 64
  // bits so that large sides cannot wrap.
  const unsigned n = static_cast<unsigned>(std::min<uint64_t>(uint64_t{height} * (1 + 4 * uint64_t{width}), 1024));
  // A zlib header, one final stored block with its length and the complement of that length, then
  // the Adler-32 checksum. For n zero bytes its low sum stays 1 and its high sum reaches n, hence
  // n << 16 | 1; this holds because n is far below the modulus 65521.
  const std::string zlib = std::string("\x78\x01\x01", 3) + Little16(n) + Little16(~n & 0xFFFF) + std::string(n, '\0') +
                           Big32(n << 16 | 1);
  return std::string("\x89PNG\r\n\x1A\n", 8) + PngChunk("IHDR", header) + PngChunk("IDAT", zlib) +
         PngChunk("IEND", "");
}

// A GIF of a small screen whose one frame declares the given sides.
std::string Gif(unsigned width, unsigned height) {
  // The signature, screen size, flags and two-colour table take 6 + 4 + 3 + 6 = 19 bytes before
  // the frame's comma. The size test cuts a second GIF at that offset, so a change to this head
  // must be matched there.
  return "GIF89a" + Little16(8) + Little16(8) + std::string("\x80\x00\x00", 3) + std::string("\0\0\0\xFF\xFF\xFF", 6) +
         "," + Little16(0) + Little16(0) + Little16(width) + Little16(height) + std::string("\x00\x02\x02\x44\x01\x00", 6) +
         ";";
}

// A JPEG whose frame header declares the sides.
std::string Jpeg(unsigned width, unsigned height) {
  const std::string app0 = std::string("\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00", 18);
  // The segment length 0x0B counts itself and the 9 bytes after it, but not the marker. JPEG puts
  // height before width. No scan data follows, so only the header can be read.
  const std::string sof = std::string("\xFF\xC0\x00\x0B\x08", 5) + static_cast<char>(height >> 8) +
                          static_cast<char>(height & 0xFF) + static_cast<char>(width >> 8) +
                          static_cast<char>(width & 0xFF) + std::string("\x01\x01\x11\x00", 4);
  return std::string("\xFF\xD8", 2) + app0 + sof + std::string("\xFF\xD9", 2);
}

// The most memory the process has held since the last reset.
void ResetPeakResident() { std::ofstream("/proc/self/clear_refs") << "5"; }
// Linux reports VmHWM in kB, hence the factor 1024. The result is 0 if the file cannot be opened
// or has no such line.
long PeakResidentBytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6)) * 1024;
  return 0;
}

}  // namespace

// The decoders tell a picture's kind by its content, so the size guard does too: a picture over the
// limit is refused from its header whatever its name says, before its pixels take memory.
TEST(GoboPicture, TheSizeGuardReadsTheKindTheDecoderWillDecode) {
  support::TempDir folder("gobo-size");
  struct Case {
    std::string name, bytes, logged;
  } cases[] = {
      {"png.bmp", Png(6000, 6000), "is 6000 x 6000, more than 5120 pixels a side"},
      {"png.jpg", Png(5121, 16), "is 5121 x 16, more than 5120 pixels a side"},
      {"png.gif", Png(16, 7000), "is 16 x 7000, more than 5120 pixels a side"},
      // The screen is small; the frame a decoder allocates is not.
      {"gif.jpg", Gif(6000, 6000), "is 6000 x 6000, more than 5120 pixels a side"},
      {"gif.bmp", Gif(6000, 2), "is 6000 x 8, more than 5120 pixels a side"},
      {"jpeg.gif", Jpeg(6000, 6000), "is 6000 x 6000, more than 5120 pixels a side"},
      {"jpeg.bmp", Jpeg(40, 5200), "is 40 x 5200, more than 5120 pixels a side"},
      // A kind whose size is not read is not decoded at all.
      {"targa.bmp", std::string("\0\0\x02\0\0\0\0\0\0\0\0\0\x70\x17\x70\x17\x20\x00", 18), "Could not load"},
  };
  // Without the reset, a higher peak from an earlier test would hide what these pictures take.
  ResetPeakResident();
  const long before = PeakResidentBytes();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = folder.Write(c.name, c.bytes);
    support::LogCapture log;
    CBaseGobo gobo(file);
    EXPECT_EQ(gobo.GetImage().GetWidth(), 0);
    // An oversize message has the file name before the reason, a failed load has it after. Only
    // one wording can fit a case, so the sum must be exactly one.
    EXPECT_EQ(log.Count("The gobo picture \"" + file.string() + "\" " + c.logged) +
                  log.Count(c.logged + " the gobo picture \"" + file.string() + "\"."),
              1u)
        << log.Text();
  }
  // The peak covers all the cases together. Decoding a single 6000 x 6000 picture at 4 bytes a
  // pixel would take about 137 MiB, far over the 16 MiB allowed.
  EXPECT_LT(PeakResidentBytes() - before, 16L << 20);

  // Within the limit a PNG named as a BMP still shows, and a GIF's frames are read to the end.
  const fs::path small = folder.Write("small.bmp", Png(4, 4));
  CBaseGobo gobo(small);
  EXPECT_EQ(gobo.GetImage().GetWidth(), 4);
  uint32_t width = 0, height = 0;
  // Dropping the first GIF's closing byte and the second one's 19-byte head joins them into one
  // file with frames of 30 x 2 and 50 x 60. A reader that stopped at the first frame would not
  // reach 50 x 60.
  const std::string first = Gif(30, 2);
  EXPECT_TRUE(CBaseGobo::ReadPictureSize(
      folder.Write("frames.gif", first.substr(0, first.size() - 1) + Gif(50, 60).substr(19)), width, height));
  EXPECT_EQ(width, 50u);
  EXPECT_EQ(height, 60u);
}

// A picture is read once, as a regular file only: a named pipe of a picture's name (without a
// writer) or a folder is refused at once, logged with why, and the gobo stays empty.
TEST(GoboPicture, WhatIsNoRegularFileIsRefusedAtOnceAndSaidSo) {
  support::TempDir folder("gobo-pipe");
  ASSERT_EQ(mkfifo((folder.Path() / "pipe.bmp").c_str(), 0600), 0);
  ASSERT_EQ(mkfifo((folder.Path() / "pipe.gif").c_str(), 0600), 0);
  fs::create_directories(folder.Path() / "folder.jpg");
  const struct {
    const char* name;
    const char* reason;
  } cases[] = {{"pipe.bmp", "a named pipe, not a file"},
               {"pipe.gif", "a named pipe, not a file"},
               {"folder.jpg", "Is a directory"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = folder.Path() / c.name;
    support::LogCapture log;
    CBaseGobo gobo(file);
    // The starting values are the opposite of what is expected, so the checks fail if the reads
    // never ran.
    int width = -1;
    uint32_t sides = 0;
    bool sized = true;
    EXPECT_TRUE(support::EndsWithoutAWriter(file, [&] {
      width = static_cast<int>(gobo.GetImage().GetWidth());
      sized = CBaseGobo::ReadPictureSize(file, sides, sides);
    }));
    EXPECT_EQ(width, 0);
    EXPECT_FALSE(sized);
    // Two attempts are made on the file, for the image and for its size, but the refusal is logged
    // just once.
    EXPECT_EQ(log.Count("[GoboLibrary] Could not read the gobo picture \"" + file.string() + "\": " + c.reason + "."),
              1u)
        << log.Text();
  }
}
