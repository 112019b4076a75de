/*
 * Opens the gobo picker on a personality's gobo libraries, drives it with cell clicks, keys and
 * button presses, and reads back grid texts, highlighted rows, decoded pictures and the closing
 * result. The fixture's manager starts with the generated libraries; a test that wants others
 * loads them before it fetches a gobo or opens a dialog. OpenGobo keeps the newest dialog's two
 * grids in the fixture, where the row helper and the tests find them. A closing result reaches the
 * owner on a tick, so the tests read the choice first and call Closed() after it.
 */
#include "dialogs/DialogGobo.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_keycode.h>

#include <algorithm>
#include <fstream>

#include "core/SurfaceAdapter.h"
#include "proxy/ProxyPersonality.h"
#include "tests/dialogs/DialogFixture.h"
#include "tests/dialogs/PickerGrid.h"
#include "tests/support/GeneratedPictures.h"
#include "tests/support/ImageHelpers.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

using namespace dialogs_test;

namespace {

const CColour8 c_picture(40, 160, 220, 255);

class DialogGoboTest : public DialogTest {
 protected:
  void SetUp() override { pictures.LoadGobos(Gobos()); }
  CPrxGoboManager& Gobos() { return *proxy.GetGoboManager(); }

  // Gobo libraries of these sizes, "L00", "L01", ... in this order, each gobo a small flat BMP.
  void UseLibraries(const std::vector<unsigned int>& sizes) {
    // The counter gives each call its own root, "gobo1" then "gobo2", so a second call in one test
    // does not mix its folders with the first.
    const std::filesystem::path root = folder.Path() / ("gobo" + std::to_string(++roots));
    for (size_t n = 0; n < sizes.size(); ++n) {
      // Two digits keep name order equal to index order up to 99 libraries: 9 gives "L09" and 10
      // gives "L10".
      const std::string library = (n < 10 ? "L0" : "L") + std::to_string(n);
      std::filesystem::create_directories(root / library);
      // The first quoted line is the prefix that stands before a gobo's name in the dialog's Get
      // and Set, such as "L03_".
      folder.Write(root.filename().string() + "/" + library + "/library.txt", "\"" + library + "_\"\n\"\"\n");
      for (unsigned int k = 0; k < sizes[n]; ++k) WriteBmp(root / library / (Name(k) + ".bmp"), 8, 8);
    }
    Gobos().Load(root);
    ASSERT_EQ(Gobos().GetCount(), sizes.size());
  }
  // Names that sort in the order they are numbered.
  static std::string Name(unsigned int k) {
    // Pads to four digits: 6 becomes "g0006" and 150 becomes "g0150". k must stay below 10000,
    // because with five digits the unsigned subtraction below would wrap to a huge count.
    std::string digits = std::to_string(k);
    return "g" + std::string(4 - digits.size(), '0') + digits;
  }
  static void WriteBmp(const std::filesystem::path& file, unsigned int width, unsigned int height) {
    CSurfaceAdapter surface(support::Solid(width, height, c_picture));
    ASSERT_EQ(SDL_SaveBMP(surface.Get(), file.string().c_str()), 0);
  }

  // The preset is handed over before the dialog opens, so opening can already select and scroll to
  // it. The grid pointers are replaced on every call and refer to the latest dialog only.
  CDialogGobo* OpenGobo(const CPrxGobo* preset, bool personality = true) {
    auto* dialog = new CDialogGobo(&m_dialogs.Owner(), personality ? &proxy : nullptr);
    dialog->SetGobo(preset);
    m_dialogs.Open(dialog);
    libraries = dialog->GetGridLibrary();
    gobos = dialog->GetGridGobo();
    return dialog;
  }
  // The texts of a gobo grid row, "|"-separated.
  std::string GoboRow(unsigned int row) {
    std::string texts;
    // The bar goes before every cell but the first, so empty cells still count: a row with two
    // gobos reads "Gamma 8|Gamma 9|".
    for (unsigned int column = 0; column < CDialogGobo::c_columns; ++column)
      texts += (column ? "|" : "") + Cell(*gobos, column, row).text;
    return texts;
  }
  support::PaintHarness& Window() { return m_dialogs.Window(); }

  const support::GeneratedPictures& pictures = support::GeneratedPictures::Shared();
  // Each test has its own personality and so its own gobo manager; libraries loaded by one test do
  // not reach the next.
  CProxyPersonality proxy{nullptr};
  support::TempDir folder{"gobos"};
  unsigned int roots = 0;
  CAreaGrid* libraries = nullptr;
  CAreaGrid* gobos = nullptr;
};

TEST_F(DialogGoboTest, ShowsTheLibrariesAndTheFirstLibrarysGobosThreeToARow) {
  CDialogGobo* dialog = OpenGobo(Gobos().GetItem(0)->GetItem(0));
  // The dialog is centred: (1004 - 900) / 2 = 52 and (698 - 600) / 2 = 49. Four pixels part the
  // columns: the caption ends at 50 and the libraries start at 54, they end at 204 and the gobos
  // start at 208, these end at 796 and the buttons start at 800.
  EXPECT_EQ(Window().Dump(),
            "CArea2 0,0 1004x698\n"
            "  popup CDialogGobo 52,49 900x600\n"
            "    CAreaCaptionBar 0,0 50x600\n"
            "    CAreaButtonSoft 800,516 100x40\n"
            "    CAreaButtonSoft 800,560 100x40\n"
            "    CAreaGrid 54,0 150x600\n"
            "      CAreaScrollbar 115,0 35x600\n"
            "    CAreaGrid 208,0 588x600\n"
            "      CAreaScrollbar 553,0 35x600\n");
  EXPECT_EQ(Child<CAreaCaptionBar>(*dialog)->GetLabel(), "SELECT GOBO");
  EXPECT_EQ(dialog->GetColourBrush(), CColour8(64, 64, 64, 255));
  EXPECT_EQ(libraries->GetCaption(0), "LIBRARY");
  EXPECT_EQ(gobos->GetCaption(0), "GOBO");
  EXPECT_EQ(gobos->GetCaption(1), "");
  EXPECT_EQ(RowTexts(*libraries), "Alpha,Beta,Gamma");
  EXPECT_EQ(HighlightedRows(*libraries), "0");
  EXPECT_EQ(Cell(*libraries, 0, 0).colour, dialog->GetColourBrush());
  EXPECT_EQ(GoboRow(0), "Alpha 1|Alpha 2|Alpha 3");
  const CellInfo first = Cell(*gobos, 0, 0);
  EXPECT_FALSE(first.highlight) << "the grid frames its own selection";
  ASSERT_EQ(first.icons.size(), 1u);
  // Each generated picture is looked up by library and gobo name, so the pixel ties the icon to
  // this very gobo.
  EXPECT_EQ(first.icons[0].GetPixel(2, 2), pictures.Colour("gobo", "Alpha/Alpha 1"));
  Window().PaintAll();
}

// One row more than full rows need; clicking a library shows its gobos.
TEST_F(DialogGoboTest, RowsOfALibrary) {
  UseLibraries({7, 6, 0});
  CDialogGobo* dialog = OpenGobo(nullptr);
  // Rows are count / 3 + 1, rounded down before the addition: 7 gobos give 3 rows with g0006 alone
  // in the last, 6 also give 3 with the last one empty, and 0 give 1.
  const struct Case {
    unsigned int library;
    unsigned int rows;
    const char* last_row;
  } cases[] = {{0, 3, "g0006||"}, {1, 3, "||"}, {2, 1, "||"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.library);
    ClickCell(Window(), *libraries, 0, c.library);
    EXPECT_EQ(dialog->GetLibrary(), Gobos().GetItem(c.library));
    EXPECT_EQ(gobos->GetRows(), c.rows);
    EXPECT_EQ(GoboRow(c.rows - 1), c.last_row);
    EXPECT_TRUE(Cell(*gobos, 0, c.rows).text.empty()) << "no cell past the rows";
  }
  CDialogPicker* picker = dialog;
  // Row 3 is the first past libraries 0 to 2 and goes straight to the handler. With no library the
  // gobo grid has 0 rows, unlike the empty library above, which has 1.
  picker->OnSelect(libraries, 0, 3);
  EXPECT_EQ(dialog->GetLibrary(), nullptr) << "a click below the last library";
  EXPECT_EQ(gobos->GetRows(), 0u);
  Window().PaintAll();
}

// The preset gobo is chosen, its library selected and both lists scrolled to them; OK returns it.
TEST_F(DialogGoboTest, OpensOnTheSlotsGobo) {
  {
    SCOPED_TRACE("gobo 10 of library 2");
    // Sorted by file name, Gamma runs 1, 10, 11, 2 to 9, so item 10 is "Gamma 9". Its 11 gobos
    // take 11 / 3 + 1 = 4 rows, the last holding items 9 and 10.
    const CPrxGobo* gobo = Gobos().GetItem(2)->GetItem(10);
    ASSERT_NE(gobo, nullptr);
    CDialogGobo* dialog = OpenGobo(gobo);
    EXPECT_EQ(HighlightedRows(*libraries), "2");
    EXPECT_EQ(dialog->GetGobo(), gobo);
    EXPECT_EQ(gobos->GetRows(), 4u);
    EXPECT_EQ(GoboRow(3), "Gamma 8|Gamma 9|") << "by file name: 1, 10, 11, 2, ...";
    EXPECT_EQ(gobos->GetSelectionRect(), CRect()) << "no cell framed";
    EXPECT_EQ(dialog->Get(), "GA_GAMMA 9");
    Click(Button(*dialog, "Ok"));
    EXPECT_EQ(dialog->GetGobo(), gobo) << "as the owner reads it in its OnClose";
    EXPECT_EQ(Closed(), MODAL_RESULT_OK);
  }
  // Twenty-one libraries push number 20 out of the first view, and gobo 150 of the last one stands
  // in row 150 / 3 = 50 of 67.
  UseLibraries({5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 200});
  const CPrxGobo* far = Gobos().GetItem(20)->GetItem(150);
  CDialogGobo* dialog = OpenGobo(far);
  EXPECT_EQ(dialog->GetGobo(), far);
  // The top of row 50 in pixels. It is in view when the scroll target is at most this value and
  // less than one grid height above it.
  const int row = static_cast<int>(gobos->GetRowHeight()) * 50;
  EXPECT_GT(gobos->GetScrollTarget(), row - static_cast<int>(gobos->GetHeight())) << "row 50 in view";
  EXPECT_LE(gobos->GetScrollTarget(), row);
  EXPECT_GT(libraries->GetScrollTarget(), 0) << "towards library 20";
  // The scroll moves towards its target tick by tick; the bound of 200 ends the loop if it never
  // arrives. No paint is called on the way, so the rows passed over are not drawn.
  for (int tick = 0; tick < 200 && gobos->GetScroll() != gobos->GetScrollTarget(); ++tick) Tick();
  Window().PaintAll();
  EXPECT_TRUE(far->GetLoaded());
  EXPECT_FALSE(Gobos().GetItem(20)->GetItem(0)->GetLoaded()) << "only the rows in view are decoded";
  EXPECT_FALSE(Gobos().GetItem(20)->GetItem(199)->GetLoaded());
  // Set takes the library's prefix and the gobo's name in capitals: "L03_" and "G0004" lead to
  // item 4 of library 3. A known prefix with an unknown name clears the choice instead of keeping
  // the old one.
  dialog->Set("L03_G0004");
  EXPECT_EQ(dialog->GetGobo(), Gobos().GetItem(3)->GetItem(4));
  dialog->Set("L03_NONE");
  EXPECT_EQ(dialog->GetGobo(), nullptr);
  EXPECT_EQ(dialog->Get(), "");
}

TEST_F(DialogGoboTest, WithoutAGoboNothingIsChosen) {
  for (const bool personality : {true, false}) {
    SCOPED_TRACE(personality ? "no gobo" : "no personality");
    CDialogGobo* dialog = OpenGobo(nullptr, personality);
    EXPECT_EQ(HighlightedRows(*libraries), "");
    EXPECT_EQ(gobos->GetRows(), 0u);
    // Without a gobo the three libraries are still listed; without a personality there are none to
    // list. Ok closes the dialog in both cases, so the owner must expect a null gobo with an OK
    // result.
    EXPECT_EQ(libraries->GetRows(), personality ? 3u : 0u);
    Window().PaintAll();
    Click(Button(*dialog, "Ok"));
    EXPECT_EQ(dialog->GetGobo(), nullptr);
    EXPECT_EQ(Closed(), MODAL_RESULT_OK);
  }
}

TEST_F(DialogGoboTest, ClicksChooseAndAnotherLibraryEmptiesTheChoice) {
  CDialogGobo* dialog = OpenGobo(Gobos().GetItem(1)->GetItem(0));
  // A cell stands for gobo row * 3 + column. In Beta, with four gobos, (2, 0) is item 2, (1, 1) is
  // item 4 and past the end, and (0, 1) is item 3.
  ClickCell(Window(), *gobos, 2, 0);
  EXPECT_EQ(dialog->GetGobo(), Gobos().GetItem(1)->GetItem(2));
  ClickCell(Window(), *gobos, 1, 1);
  EXPECT_EQ(dialog->GetGobo(), nullptr) << "past the library's four gobos";
  ClickCell(Window(), *gobos, 0, 1);
  EXPECT_EQ(dialog->GetGobo(), Gobos().GetItem(1)->GetItem(3));
  ClickCell(Window(), *libraries, 0, 2);
  EXPECT_EQ(dialog->GetGobo(), nullptr);
  EXPECT_EQ(GoboRow(0), "Gamma 1|Gamma 10|Gamma 11") << "sorted by file name";
  ClickCell(Window(), *libraries, 0, 2);
  EXPECT_EQ(dialog->GetLibrary(), Gobos().GetItem(2)) << "the same library again changes nothing";
  EXPECT_EQ(Closed(), MODAL_RESULT_OPEN);

  // The same cell that was empty in Beta holds item 4 here, since Gamma has 11 gobos.
  DoubleClickCell(Window(), *gobos, 1, 1);
  EXPECT_EQ(dialog->GetGobo(), Gobos().GetItem(2)->GetItem(4));
  EXPECT_EQ(Closed(), MODAL_RESULT_OK);

  dialog = OpenGobo(Gobos().GetItem(0)->GetItem(1));
  // Alpha's three gobos fill row 0, so this cell would be item 3. The preset is dropped and the
  // dialog still closes with OK.
  DoubleClickCell(Window(), *gobos, 0, 1);
  EXPECT_EQ(dialog->GetGobo(), nullptr);
  EXPECT_EQ(Closed(), MODAL_RESULT_OK) << "also on an empty cell";
}

TEST_F(DialogGoboTest, ReturnAndEscapeActOnRelease) {
  const std::pair<int, TModalResult> cases[] = {{SDLK_RETURN, MODAL_RESULT_OK}, {SDLK_ESCAPE, MODAL_RESULT_CANCEL}};
  const CPrxGobo* gobo = Gobos().GetItem(1)->GetItem(3);
  for (const auto& [key, result] : cases) {
    CDialogGobo* dialog = OpenGobo(gobo);
    EXPECT_TRUE(Down(key));
    EXPECT_EQ(Closed(), MODAL_RESULT_OPEN);
    EXPECT_TRUE(Up(key));
    // Escape leaves the choice in place too, so only the closing result tells the owner whether to
    // use it.
    EXPECT_EQ(dialog->GetGobo(), gobo);
    EXPECT_EQ(Closed(), result);
  }
  OpenGobo(nullptr);
  EXPECT_FALSE(Down('x'));
}

// Folders users fill: a picture that cannot be decoded, or declares more pixels a side than a
// picture may have, draws an empty cell, is logged once, and is not read again on later paints.
TEST_F(DialogGoboTest, APictureThatCannotBeShownDrawsAnEmptyCellOnce) {
  // By file name the pictures take the cells in order: good, broken and huge in row 0, the cut one
  // at the start of row 1.
  const std::filesystem::path root = folder.Path() / "bad";
  std::filesystem::create_directories(root / "Mixed");
  WriteBmp(root / "Mixed" / "a good.bmp", 8, 8);
  folder.Write("bad/Mixed/b broken.bmp", "BM this is no picture");
  folder.Write("bad/Mixed/library.txt", "\"MI_\"\n\"\"\n");
  // Wider than a picture may be, which the picture types would cut down to size.
  SDL_Surface* huge = SDL_CreateRGBSurfaceWithFormat(0, 6000, 1, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(huge, nullptr);
  ASSERT_EQ(SDL_SaveBMP(huge, (root / "Mixed" / "c huge.bmp").string().c_str()), 0);
  SDL_FreeSurface(huge);
  // The length is given because the bytes include a zero, where a plain C string would end.
  folder.Write("bad/Mixed/d cut.jpg", std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF", 10));
  Gobos().Load(root);
  // Capturing starts before the dialog opens, so a message logged while opening is counted as well
  // as one from a paint.
  support::LogCapture log;
  CDialogGobo* dialog = OpenGobo(Gobos().GetItem(0)->GetItem(0));
  for (int paint = 0; paint < 3; ++paint) {
    Window().PaintAll();
    if (paint == 0) {
      // Made readable after the first failure: still not read again.
      std::filesystem::copy_file(root / "Mixed" / "a good.bmp", root / "Mixed" / "b broken.bmp",
                                 std::filesystem::copy_options::overwrite_existing);
    }
  }
  EXPECT_EQ(GoboRow(0), "a good|b broken|c huge");
  EXPECT_EQ(Cell(*gobos, 0, 0).icons.size(), 1u);
  for (unsigned int column : {1u, 2u}) EXPECT_TRUE(Cell(*gobos, column, 0).icons.empty()) << column;
  EXPECT_TRUE(Cell(*gobos, 0, 1).icons.empty()) << "d cut";
  // One line each for "b broken" and "d cut" after three paints. The huge picture is counted by
  // its own message below.
  EXPECT_EQ(log.Count("Could not load the gobo picture"), 2u);
  EXPECT_EQ(log.Count("is 6000 x 1, more than 5120 pixels a side"), 1u);
  uint32_t width = 0, height = 0;
  // The size is reported as the file declares it, not cut to the limit, which is what lets an
  // oversized picture be told from one that fits.
  EXPECT_TRUE(CBaseGobo::ReadPictureSize(root / "Mixed" / "c huge.bmp", width, height));
  EXPECT_EQ(width, 6000u);
  EXPECT_EQ(height, 1u);
  EXPECT_EQ(dialog->GetGobo(), Gobos().GetItem(0)->GetItem(0));
}

// Scrolling a long library keeps only the pictures in and near view: those left behind are
// released, those in view kept, and the rows just past the view decoded before they are shown.
TEST_F(DialogGoboTest, PicturesInAndNearViewOnlyAndDecodedAhead) {
  UseLibraries({600});
  CDialogGobo* dialog = OpenGobo(Gobos().GetItem(0)->GetItem(0));
  const CPrxGoboLibrary& library = *Gobos().GetItem(0);
  // The decoded gobos of a row, 0 to 3. The row must be a full one, since each item is
  // dereferenced: 600 gobos fill rows 0 to 199, and the grid's row 200 is the empty extra one.
  const auto loaded = [&](unsigned int row) {
    unsigned int count = 0;
    for (unsigned int column = 0; column < CDialogGobo::c_columns; ++column)
      count += library.GetItem(row * CDialogGobo::c_columns + column)->GetLoaded() ? 1 : 0;
    return count;
  };
  const auto decoded = [&] {
    unsigned int count = 0;
    for (unsigned int i = 0; i < library.GetCount(); ++i) count += library.GetItem(i)->GetLoaded() ? 1 : 0;
    return count;
  };
  Window().PaintAll();
  Tick(10);  // decoding ahead takes a share of each frame
  const unsigned int in_view = gobos->GetVisibleRows();
  ASSERT_GT(in_view, 2u);
  EXPECT_EQ(loaded(0), 3u);
  EXPECT_EQ(loaded(in_view + 2), 3u) << "the rows below the view are decoded ahead";
  EXPECT_EQ(loaded(100), 0u);

  // A glide to the far end: every frame painted, as the window does.
  gobos->Goto(gobos->GetRows() - 1, false);
  // The highest number decoded after any frame of the glide. Checking only at the end would miss a
  // cache that overfills while scrolling and empties later.
  unsigned int most = 0;
  for (int tick = 0; tick < 200 && gobos->GetScroll() != gobos->GetScrollTarget(); ++tick) {
    Tick();
    Window().Frame();
    most = std::max(most, decoded());
  }
  // Ticks after the arrival give decoding ahead the time to reach the rows above the view.
  Tick(10);
  Window().Frame();
  EXPECT_LE(most, dialog->GetPictures().GetCapacity());
  EXPECT_EQ(loaded(0), 0u) << "left behind: released";
  EXPECT_EQ(loaded(in_view + 2), 0u);
  // 599 / 3 = 199, the last row with gobos. The first row in view comes from the scroll in pixels
  // over the row height, rounded down, so a partly shown row counts.
  const unsigned int last = (library.GetCount() - 1) / CDialogGobo::c_columns;
  const unsigned int first = static_cast<unsigned int>(gobos->GetScroll()) / gobos->GetRowHeight();
  EXPECT_EQ(loaded(last), 3u) << "in view: kept";
  EXPECT_EQ(loaded(first), 3u) << "in view: kept";
  EXPECT_EQ(loaded(first - 2), 3u) << "the rows above the view are decoded ahead";
  // Row 99 was passed during the glide and must have been released again.
  EXPECT_EQ(loaded(last / 2), 0u);
  for (unsigned int column = 0; column < CDialogGobo::c_columns; ++column)
    EXPECT_EQ(Cell(*gobos, column, last).icons.size(), 1u) << column;
  // Keeps the capacity check above meaningful: a capacity as large as the library would pass it
  // with everything decoded.
  EXPECT_LT(decoded(), library.GetCount() / 2);
}

}  // namespace
