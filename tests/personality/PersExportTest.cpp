// The sibling application's export: channel profiles, model and mode elements, and the two files.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/Context.h"
#include "core/Xml.h"
#include "personality/PersManager.h"
#include "personality/PersModel.h"
#include "tests/personality/PartFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

std::string Range(const std::string& function, unsigned int offset, const std::string& span = "0,255") {
  return "<range function=\"" + function + "\" offset=\"" + std::to_string(offset) + "\">" + span + "</range>";
}
std::string Part(const std::string& attribute, const std::string& ranges) {
  return "<part attribute=\"" + attribute + "\">" + ranges + "</part>";
}

class ExportTest : public parttest::PartTest {
 protected:
  // Reads a model element into the fixture's model.
  void Load(const std::string& body, const std::string& attributes = "label=\"Spot\"") {
    ASSERT_TRUE(xml::LoadString(m_doc, "<model " + attributes + ">" + body + "</model>"));
    m_model->LoadXml(m_doc.child("model"));
  }
  std::string Profile() {
    CPersMode::TProfile profile;
    m_model->PrepareProfile(profile, nullptr);
    m_model->AddProfile(profile);
    return CPersModel::ConvertProfile(profile);
  }
  pugi::xml_document m_doc;
};

TEST_F(ExportTest, ProfileCodesByPartAndRange) {
  struct Case {
    const char* name;
    std::string body;
    std::string expected;
  };
  const Case cases[] = {
      {"position, dimmer, fine channels",
       Part("Position", Range("Pan", 0) + Range("Pan LSB", 1) + Range("Tilt", 2) + Range("Tilt LSB", 3)) +
           Part("Dimmer", Range("Control", 4) + Range("Control LSB", 5)),
       "022203230121"},
      {"inverted ranges, except On and rotations; Cyan keeps its code",
       Part("Dimmer", Range("Control", 0, "255,0")) + Part("Gobo", Range("Rotate CW", 1, "255,0")) +
           Part("Colour RGB", Range("Cyan", 2, "255,0") + Range("Magenta", 3)),
       "410B4445"},
      {"parts without a function of their own",
       Part("Lamp", Range("On", 0, "0,9") + Range("Control", 1, "200,10")) + Part("Zoom", Range("Shake", 2)),
       "80C080"},
      {"parked by its minimum", Part("Parked", Range("On", 0, "10,20")) + Part("Parked", Range("On", 1, "64,70")) +
                                    Part("Parked", Range("On", 2, "180,190")) + Part("Parked", Range("On", 3, "181,190")),
       "14151516"},
      {"gobo indexes and everything else", Part("Gobo", Range("Index MSB", 0) + Range("Index LSB", 1) + Range("Shake", 2)),
       "0B2B0A"},
      {"the first range to claim a channel keeps it",
       Part("Dimmer", Range("Control", 0, "0,99")) + Part("Shutter", Range("Closed", 0, "100,255")), "01"},
      {"Custom after Warm White is UV; Warm White alone keeps its code",
       Part("Colour RGB", Range("Warm White", 0)) + Part("Custom", Range("Control", 1) + Range("Control LSB", 2)),
       "121333"},
      {"Custom without a pairing is taken as Fan", Part("Custom", Range("Control", 0) + Range("Control LSB", 1)),
       "1232"},
      {"the Warm White channel takes code 18 from a Fan channel",
       Part("Fan", Range("Control", 0)) + Part("Colour RGB", Range("Red", 1) + Range("Warm White", 2)), "800412"},
      {"a slot's Warm White pairs the following Custom part",
       Part("Colour RGB", "<slot>" + Range("Warm White", 0) + "</slot>") + Part("Custom", Range("Control", 1)),
       "1213"},
      {"no channels", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_model = m_manager.GetItem(0u)->AddModel("Case");
    Load(c.body);
    EXPECT_EQ(Profile(), c.expected);
  }
}

TEST_F(ExportTest, ProfileStopsAfterThirtyTwoChannels) {
  Load(Part("Dimmer", Range("Control", 40)));
  std::string all_free;
  for (int i = 0; i < 32; ++i) all_free += "80";
  EXPECT_EQ(Profile(), all_free);
}

TEST_F(ExportTest, ModelElementHasOneModePerModeWithoutSubs) {
  Load(Part("Dimmer", Range("Control", 0)) + "<mode label=\"Basic\">" + Part("Colour RGB", Range("Red", 0) + Range("Green", 1)) +
           "</mode><mode label=\"Cells\"><sub>" + Part("Dimmer", Range("Control", 1)) + "</sub></mode>" +
           "<mode label=\"Wide &amp; Fine\">" + Part("Zoom", Range("Control", 2)) + "</mode>",
       "label=\"Spot\" class=\"Scanner\"");
  pugi::xml_document out;
  pugi::xml_node element = out.append_child("model");
  m_model->Export(element);
  EXPECT_STREQ(element.attribute("label").value(), "Spot");
  EXPECT_STREQ(element.attribute("class").value(), FixtureClassToString(fixtureclass::Scanner).c_str());
  EXPECT_STREQ(element.text().get(), "");
  std::vector<std::pair<std::string, std::string>> modes;
  for (pugi::xml_node mode : element.children("mode")) modes.emplace_back(mode.attribute("label").value(), mode.text().get());
  EXPECT_EQ(modes, (std::vector<std::pair<std::string, std::string>>{{"Basic", "0105"}, {"Wide & Fine", "018011"}}));
}

TEST_F(ExportTest, ManufacturerLeavesOutModelsWithSubsAndUnforcedClassIsDetermined) {
  Load(Part("Dimmer", Range("Control", 0)));
  CPersModel* cells = m_manager.GetItem(0u)->AddModel("Cells");
  cells->AddSub(rcp::PersModelSub, -1, true);
  pugi::xml_document out;
  pugi::xml_node element = out.append_child("manufacturer");
  EXPECT_TRUE(m_manager.GetItem(0u)->Export(element));
  EXPECT_STREQ(element.attribute("label").value(), "Acme");
  ASSERT_EQ(std::distance(element.children("model").begin(), element.children("model").end()), 1);
  pugi::xml_node model = element.child("model");
  EXPECT_STREQ(model.attribute("label").value(), "Spot");
  EXPECT_STREQ(model.attribute("class").value(), FixtureClassToString(m_model->DetermineClass()).c_str());
  EXPECT_STREQ(model.text().get(), "01");
}

TEST_F(ExportTest, UserExportWritesOnlyUserManufacturersAndReportsFailure) {
  support::TempDir data{"appdata"};
  m_manager.SetPathApplicationData(data.Path());
  m_manager.Add("Fab & Co", true, false)->AddModel("Wash");
  m_manager.Add("Us & Them", true, true);
  EXPECT_TRUE(m_manager.ExportRafinUser());
  pugi::xml_document doc;
  ASSERT_TRUE(xml::LoadFile(doc, data.Path() / "user.personality", "test"));
  std::vector<std::string> labels;
  for (pugi::xml_node node : doc.child("personalities").children("manufacturer")) labels.push_back(node.attribute("label").value());
  EXPECT_EQ(labels, (std::vector<std::string>{"Acme", "Us & Them"}));
  EXPECT_NE(data.Read("user.personality").find("Us &amp; Them"), std::string::npos);
  EXPECT_NE(data.Read("user.personality").find("standalone=\"no\""), std::string::npos);
  EXPECT_FALSE(fs::exists(data.Path() / "personalities.xml"));

  // A write the system refuses says why, in its words, as a save does.
  support::LogCapture log;
  m_manager.SetPathApplicationData(data.Path() / "missing");
  std::string refusal;
  EXPECT_FALSE(m_manager.ExportRafinFactory(&refusal));
  EXPECT_EQ(refusal, std::strerror(ENOENT));
  EXPECT_EQ(log.Count("Failed to export " + (data.Path() / "missing" / "personalities.xml").string() + ": " + refusal), 1u);
}

class ShippedExportTest : public testing::Test {
 protected:
  support::TempDir m_common{"common"};
  support::TempDir m_data{"appdata"};
  testpers::CFakeRoot m_root;
  CPersManager m_manager{&m_root};
};

TEST_F(ShippedExportTest, FactoryExportHasOneEntryPerExportableMode) {
  CContext context;
  context.version.Give(CVersion(1, 4, 34));
  m_manager.SetPath(m_common.Path() / "Personalities");
  m_manager.SetPathShipped(fs::path(BRAKFELD_SOURCE_DIR) / "resources" / "personalities");
  m_manager.SetPathApplicationData(m_data.Path());
  m_manager.Load();
  ASSERT_GT(m_manager.GetCountFactory(), 100u);
  EXPECT_TRUE(m_manager.ExportRafinFactory());

  unsigned int expected = 0;
  for (unsigned int i = 0; i < m_manager.GetCountFactory(); ++i) {
    CPersManufacturer* manufacturer = m_manager.GetItemFactory(i);
    EXPECT_EQ(manufacturer->GetState(), c_manufacturer_loaded);
    for (unsigned int m = 0; m < manufacturer->GetCount(); ++m) {
      const CPersModel* model = manufacturer->GetItem(m);
      if (model->HasSubs()) continue;
      if (model->GetCount() == 0) ++expected;
      for (unsigned int k = 0; k < model->GetCount(); ++k) expected += model->GetItem(k)->GetCountSub() == 0 ? 1 : 0;
    }
  }
  pugi::xml_document doc;
  ASSERT_TRUE(xml::LoadFile(doc, m_data.Path() / "personalities.xml", "test"));
  pugi::xml_node root = doc.child("personalities");
  unsigned int manufacturers = 0, entries = 0;
  for (pugi::xml_node manufacturer : root.children("manufacturer")) {
    ++manufacturers;
    for (pugi::xml_node model : manufacturer.children("model")) {
      if (!model.child("mode")) ++entries;
      for (pugi::xml_node mode : model.children("mode")) {
        ++entries;
        const std::string text = mode.text().get();
        EXPECT_LE(text.size(), 64u);
        EXPECT_EQ(text.find_first_not_of("0123456789ABCDEF"), std::string::npos) << text;
      }
    }
  }
  EXPECT_EQ(manufacturers, m_manager.GetCountFactory());
  EXPECT_GT(expected, 0u);
  EXPECT_EQ(entries, expected);
  EXPECT_FALSE(fs::exists(m_data.Path() / "user.personality"));
}

}  // namespace
