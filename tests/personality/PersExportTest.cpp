// The sibling application's export: channel profiles, model and mode elements, and the two files.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/Context.h"
#include "core/Xml.h"
#include "personality/ExportLeftOut.h"
#include "personality/PersManager.h"
#include "personality/PersModel.h"
#include "tests/personality/PartFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Builds one range element. `offset` is the channel counted from 0, while the log texts checked
// further down count from 1. A `span` whose first number is the larger, such as "255,0", makes the
// range inverted. The texts go in unescaped, so a caller must pass names that are valid in XML.
std::string Range(const std::string& function, unsigned int offset, const std::string& span = "0,255") {
  return "<range function=\"" + function + "\" offset=\"" + std::to_string(offset) + "\">" + span + "</range>";
}
// `ranges` is raw XML and goes in unescaped, so several Range results can be joined, or wrapped in
// a slot element as one case does.
std::string Part(const std::string& attribute, const std::string& ranges) {
  return "<part attribute=\"" + attribute + "\">" + ranges + "</part>";
}

// Turns short XML bodies into models and reads back their channel profiles. It builds on the
// one-model library of PartTest, whose manufacturer "Acme" is a user one.
class ExportTest : public parttest::PartTest {
 protected:
  // Reads a model element into the fixture's model.
  void Load(const std::string& body, const std::string& attributes = "label=\"Spot\"") {
    // A failed ASSERT leaves only this helper: the calling test runs on, with the model left as it
    // was before the call.
    ASSERT_TRUE(xml::LoadString(m_doc, "<model " + attributes + ">" + body + "</model>"));
    m_model->LoadXml(m_doc.child("model"));
  }
  // Gives the profile of the model's own parts as text, two hex digits per channel from offset 0.
  // The profile has to be prepared before the parts claim channels in it, and is converted last.
  std::string Profile() {
    CPersMode::TProfile profile;
    m_model->PrepareProfile(profile, nullptr);
    m_model->AddProfile(profile);
    return CPersModel::ConvertProfile(profile);
  }
  pugi::xml_document m_doc;
};

// Expected texts read in pairs, one per channel. A fine channel has its coarse code plus 0x20 (Pan
// 02, Pan LSB 22), an inverted range adds 0x40 (Dimmer 01 becomes 41), and 80 stands for a channel
// without a function of its own, so an inverted one gives C0.
TEST_F(ExportTest, ProfileCodesByPartAndRange) {
  struct Case {
    const char* name;
    std::string body;
    std::string expected;
  };
  // Some codes depend on more than the range itself. Cyan is Red inverted, 04 plus 0x40, so an
  // inverted Cyan stays 44. Parked goes by the lower end of its span: 10 gives 14, 64 and 180 give
  // 15, 181 gives 16. Warm White and Fan share the code 12 (18 in decimal), which one profile
  // keeps for Warm White: the Fan on channel 0 falls back to 80. Custom is 13 after a Warm White
  // and 12 without one.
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
    // Each case gets a model of its own, so parts read for an earlier case cannot claim channels
    // in this one. Load and Profile both work on m_model, which is why it is reassigned.
    m_model = m_manager.GetItem(0u)->AddModel("Case");
    Load(c.body);
    EXPECT_EQ(Profile(), c.expected);
  }
}

// The only range sits at offset 40, past the last channel a profile holds. The result is therefore
// 32 free channels, 64 digits, and the Dimmer's code 01 appears nowhere.
TEST_F(ExportTest, ProfileStopsAfterThirtyTwoChannels) {
  Load(Part("Dimmer", Range("Control", 40)));
  std::string all_free;
  for (int i = 0; i < 32; ++i) all_free += "80";
  EXPECT_EQ(Profile(), all_free);
}

// The model's Dimmer on channel 0 is part of every mode written and claims its channel before the
// mode's own parts. "Basic" therefore reads 01 05, its Red on channel 0 giving way, and "Wide &
// Fine" reads 01 80 11 with channel 1 free.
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
  // With modes present the profiles stand in the mode elements, so the model element has no text
  // of its own.
  EXPECT_STREQ(element.text().get(), "");
  std::vector<std::pair<std::string, std::string>> modes;
  for (pugi::xml_node mode : element.children("mode")) modes.emplace_back(mode.attribute("label").value(), mode.text().get());
  EXPECT_EQ(modes, (std::vector<std::pair<std::string, std::string>>{{"Basic", "0105"}, {"Wide & Fine", "018011"}}));
}

// A model without modes carries its profile as its own text. The class was not given in the XML
// here, so the exported one must equal what DetermineClass finds.
TEST_F(ExportTest, ManufacturerLeavesOutModelsWithSubsAndUnforcedClassIsDetermined) {
  Load(Part("Dimmer", Range("Control", 0)));
  CPersModel* cells = m_manager.GetItem(0u)->AddModel("Cells");
  // The sub hangs on the model itself and not on a mode, which leaves the whole model out.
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

// The third argument of Add decides the file: true makes a user manufacturer, false a factory one.
// Acme comes from the fixture as a user one, so two labels are expected and "Fab & Co" is not
// among them. "Us & Them" has no models and still gets its element.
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
  // Checked in the raw bytes, because parsing turns the escaped ampersand back into a plain one
  // and would hide how it was written.
  EXPECT_NE(data.Read("user.personality").find("Us &amp; Them"), std::string::npos);
  EXPECT_NE(data.Read("user.personality").find("standalone=\"no\""), std::string::npos);
  // The user export must not write the factory file as a side effect.
  EXPECT_FALSE(fs::exists(data.Path() / "personalities.xml"));

  // A write the system refuses says why, in its words, as a save does.
  support::LogCapture log;
  // This folder does not exist, so opening the file for writing fails with ENOENT, and the same
  // words must reach both `refusal` and the log.
  m_manager.SetPathApplicationData(data.Path() / "missing");
  std::string refusal;
  EXPECT_FALSE(m_manager.ExportRafinFactory(&refusal));
  EXPECT_EQ(refusal, std::strerror(ENOENT));
  EXPECT_EQ(log.Count("Failed to export " + (data.Path() / "missing" / "personalities.xml").string() + ": " + refusal), 1u);
}

// A user manufacturer with what the format cannot hold: "Spot"'s mode "Cells" has a sub, its other
// modes have parts on channels another part holds (a Dimmer before an added Position part, a mode
// part on a model part's channel, a Warm White code that takes a model Fan's), "Strip" has a sub of
// its own, "Bar" a sub in every mode, "Wash" (no modes) two parts on one channel; "Par" is whole.
class LeftOutExportTest : public ExportTest {
 protected:
  // Fills Acme so that each reason for leaving something out occurs. In "Basic" channels 0 and 1
  // go to the Dimmer, 2 to Tilt, 3 to the model's Frost and 4 to its Fan, giving 01 21 03 0E 12.
  // In "Fan & White" Warm White takes channel 2 and frees the Fan's channel 4, and Frost keeps
  // channel 3 from the Shutter, giving 80 04 12 0E 80.
  void Build() {
    Load(Part("Frost", Range("Control", 3)) + Part("Fan", Range("Control", 4)) +
         "<mode label=\"Basic\">" + Part("Dimmer", Range("Control", 0) + Range("Control LSB", 1)) +
         Part("Position", Range("Pan", 0) + Range("Pan LSB", 1) + Range("Tilt", 2) + Range("Tilt LSB", 3)) +
         Part("Zoom", Range("Control", 1)) + "</mode>" +
         "<mode label=\"Cells\"><sub>" + Part("Dimmer", Range("Control", 1)) + "</sub></mode>" +
         "<mode label=\"Fan &amp; White\">" + Part("Colour RGB", Range("Red", 1) + Range("Warm White", 2)) +
         Part("Shutter", Range("Closed", 3)) + "</mode>");
    CPersManufacturer* acme = m_manager.GetItem(0u);
    acme->AddModel("Strip")->AddSub(rcp::PersModelSub, -1, true);
    // An empty sub element counts as a sub too, so mode "A" is left out like mode "B", and with no
    // mode remaining the whole model goes.
    AddModel("<model label=\"Bar\"><mode label=\"A\"><sub/></mode><mode label=\"B\"><sub>" +
             Part("Dimmer", Range("Control", 0)) + "</sub></mode></model>");
    AddModel("<model label=\"Wash\">" + Part("Dimmer", Range("Control", 0)) + Part("Shutter", Range("Closed", 0)) +
             "</model>");
    AddModel("<model label=\"Par\">" + Part("Colour RGB", Range("Red", 0) + Range("Green", 1)) + "</model>");
  }
  // Unlike Load, this adds a further model named by the element's own label and leaves m_model
  // pointing at "Spot".
  void AddModel(const std::string& element) {
    pugi::xml_document doc;
    ASSERT_TRUE(xml::LoadString(doc, element));
    m_manager.GetItem(0u)->AddModel(doc.child("model").attribute("label").value())->LoadXml(doc.child("model"));
  }
};

// The file is what the export wrote before it told what it left out (taken from that program's run).
const char* const c_left_out_file =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
    "<personalities>\n"
    "    <manufacturer label=\"Acme\">\n"
    "        <model label=\"Par\" class=\"Led\">0405</model>\n"
    "        <model label=\"Spot\" class=\"Scanner\">\n"
    "            <mode label=\"Basic\">0121030E12</mode>\n"
    "            <mode label=\"Fan &amp; White\">8004120E80</mode>\n"
    "        </model>\n"
    "        <model label=\"Wash\" class=\"Strobe\">01</model>\n"
    "    </manufacturer>\n"
    "</personalities>\n";

// Compares the whole file byte for byte, then the counts, then the log, so that reporting what is
// left out cannot change what is written.
TEST_F(LeftOutExportTest, WrittenFileIsUnchangedAndEachLeftOutIsCountedAndLogged) {
  support::TempDir data{"appdata"};
  m_manager.SetPathApplicationData(data.Path());
  Build();
  support::LogCapture log;
  std::string refusal;
  CExportLeftOut left_out;
  ASSERT_TRUE(m_manager.ExportRafinUser(&refusal, &left_out));
  EXPECT_EQ(refusal, "");
  // The models stand in label order, Par, Spot, Wash, although Build adds Wash before Par.
  EXPECT_EQ(data.Read("user.personality"), c_left_out_file);
  // Models are Strip and Bar; Bar's two modes are not counted again as modes, which leaves only
  // "Cells". The five parts are Position, Zoom, the Shutter of "Fan & White", Fan, and the Shutter
  // of Wash. A part counts once however many channels it lost.
  EXPECT_EQ(left_out.models, 2u);
  EXPECT_EQ(left_out.modes, 1u);
  EXPECT_EQ(left_out.parts, 5u);

  const std::string file = (data.Path() / "user.personality").string();
  const std::string spot = "model \"Spot\" of manufacturer \"Acme\"";
  // Parts are numbered from 1 within their owner: Position is part 2 of its mode, Fan part 2 of
  // the model. Names appear unescaped here, unlike in the file.
  const std::vector<std::string> named = {
      "model \"Strip\" of manufacturer \"Acme\": it holds subs",
      "model \"Bar\" of manufacturer \"Acme\": each of its modes holds subs",
      "mode \"Cells\" of " + spot + ": it holds subs",
      // Pan and Pan LSB lie under the Dimmer, Tilt LSB under the model's Frost; Tilt is written.
      "part 2 \"Position\" of mode \"Basic\" of " + spot + ": another part took its channels 1, 2, 4; its channel 3 is written",
      "part 3 \"Zoom\" of mode \"Basic\" of " + spot + ": another part took its channel 2",
      "part 2 \"Shutter\" of mode \"Fan & White\" of " + spot + ": another part took its channel 4",
      // The Warm White code moves onto its own channel and clears the model Fan's, which is the same.
      "part 2 \"Fan\" of " + spot + ", in mode \"Fan & White\": another part took its channel 5",
      "part 2 \"Shutter\" of model \"Wash\" of manufacturer \"Acme\": another part took its channel 1",
  };
  for (const std::string& text : named) {
    // The closing line break ties the match to the end of the line, so a text that ran on with
    // further channels would not count.
    EXPECT_EQ(log.Count("[PersonalityManufacturer] Left out of " + file + ": " + text + "\n"), 1u) << text << "\n" << log.Text();
  }
  // Each expected line was found once; an equal total shows that no other line was logged.
  EXPECT_EQ(log.Count("Left out of "), named.size()) << log.Text();
  EXPECT_EQ(left_out.named.size(), named.size());
}

// One answer item serves all three calls, so each call has to overwrite what the one before left
// in both arguments.
TEST_F(LeftOutExportTest, ExportAnswerCarriesTheCountsOnlyForAWrittenFile) {
  support::TempDir data{"appdata"};
  m_manager.SetPathApplicationData(data.Path());
  // Nothing left out: the answer's second argument stays empty, as it was.
  CCmdItem answer(rcp::PersManager, cmd::ccExportRafinUser);
  m_manager.AnswerExportRafin(true, answer);
  EXPECT_TRUE(static_cast<bool>(answer.GetArgument1()));
  EXPECT_EQ(answer.GetArgument2().GetString(), "");

  Build();
  m_manager.AnswerExportRafin(true, answer);
  EXPECT_TRUE(static_cast<bool>(answer.GetArgument1()));
  // The counts travel as text in the order models, modes, parts, and FromText must read them back
  // in that same order.
  EXPECT_EQ(answer.GetArgument2().GetString(), "2 1 5");
  const CExportLeftOut read = CExportLeftOut::FromText(answer.GetArgument2().GetString());
  EXPECT_EQ(std::vector<unsigned>({read.models, read.modes, read.parts}), std::vector<unsigned>({2u, 1u, 5u}));

  // Not written: the refusal, and nothing named as left out of a file that was not written.
  support::LogCapture log;
  // The model still holds everything Build put in, so the zero count below comes from the failed
  // write and not from a lack of things to leave out. The log capture starts after the successful
  // export, whose lines would otherwise count.
  m_manager.SetPathApplicationData(data.Path() / "missing");
  m_manager.AnswerExportRafin(true, answer);
  EXPECT_FALSE(static_cast<bool>(answer.GetArgument1()));
  EXPECT_EQ(answer.GetArgument2().GetString(), std::strerror(ENOENT));
  EXPECT_EQ(log.Count("Left out of "), 0u);
}

// Starts from an empty manager instead of PartTest's small library, so only what Load reads is
// exported. m_root stands before m_manager because the manager is given its address and must be
// destroyed first.
class ShippedExportTest : public testing::Test {
 protected:
  support::TempDir m_common{"common"};
  support::TempDir m_data{"appdata"};
  testpers::CFakeRoot m_root;
  CPersManager m_manager{&m_root};
};

// Counts from the loaded models what the export should hold, then compares that with the counts it
// reports, the lines it logs and the file read back.
TEST_F(ShippedExportTest, FactoryExportHasOneEntryPerExportableMode) {
  CContext context;
  context.version.Give(CVersion(1, 4, 34));
  m_manager.SetPath(m_common.Path() / "Personalities");
  m_manager.SetPathShipped(fs::path(BRAKFELD_SOURCE_DIR) / "resources" / "personalities");
  m_manager.SetPathApplicationData(m_data.Path());
  m_manager.Load();
  // Guards against a library that was not found: with nothing loaded the comparisons below would
  // hold at zero.
  ASSERT_GT(m_manager.GetCountFactory(), 100u);
  support::LogCapture log;
  CExportLeftOut left_out;
  EXPECT_TRUE(m_manager.ExportRafinFactory(nullptr, &left_out));

  unsigned int expected = 0, models_with_subs = 0, modes_with_subs = 0;
  for (unsigned int i = 0; i < m_manager.GetCountFactory(); ++i) {
    CPersManufacturer* manufacturer = m_manager.GetItemFactory(i);
    // The counting below relies on the manufacturer's models being in memory.
    EXPECT_EQ(manufacturer->GetState(), c_manufacturer_loaded);
    for (unsigned int m = 0; m < manufacturer->GetCount(); ++m) {
      const CPersModel* model = manufacturer->GetItem(m);
      if (model->HasSubs()) {
        ++models_with_subs;
        // A model left out whole adds nothing to the expected entries, and its modes must not be
        // counted as left out separately.
        continue;
      }
      // A model without modes still yields one entry, its own profile. With modes, each one free
      // of subs yields an entry: three modes of which one has subs give two entries and one left
      // out.
      if (model->GetCount() == 0) ++expected;
      for (unsigned int k = 0; k < model->GetCount(); ++k) {
        const bool subs = model->GetItem(k)->GetCountSub() > 0;
        expected += subs ? 0 : 1;
        modes_with_subs += subs ? 1 : 0;
      }
    }
  }
  // What the start's export leaves out is named in the log, one line each.
  EXPECT_GT(models_with_subs, 0u);
  EXPECT_EQ(left_out.models, models_with_subs);
  EXPECT_EQ(left_out.modes, modes_with_subs);
  // How many parts are lost is not worked out independently here; the total of the three counts
  // has to match the number of log lines for this file.
  EXPECT_EQ(log.Count("Left out of " + (m_data.Path() / "personalities.xml").string() + ": "),
            left_out.models + left_out.modes + left_out.parts);
  pugi::xml_document doc;
  ASSERT_TRUE(xml::LoadFile(doc, m_data.Path() / "personalities.xml", "test"));
  pugi::xml_node root = doc.child("personalities");
  unsigned int manufacturers = 0, entries = 0;
  for (pugi::xml_node manufacturer : root.children("manufacturer")) {
    ++manufacturers;
    for (pugi::xml_node model : manufacturer.children("model")) {
      // Mirrors the count above: a model element without mode children is itself one entry.
      if (!model.child("mode")) ++entries;
      for (pugi::xml_node mode : model.children("mode")) {
        ++entries;
        const std::string text = mode.text().get();
        // 64 digits are 32 channels of two digits each, the longest profile there is.
        EXPECT_LE(text.size(), 64u);
        EXPECT_EQ(text.find_first_not_of("0123456789ABCDEF"), std::string::npos) << text;
      }
    }
  }
  // A manufacturer keeps its element even when none of its models can be exported, so the numbers
  // must be equal.
  EXPECT_EQ(manufacturers, m_manager.GetCountFactory());
  EXPECT_GT(expected, 0u);
  EXPECT_EQ(entries, expected);
  // The factory export writes its own file alone, as the user export does.
  EXPECT_FALSE(fs::exists(m_data.Path() / "user.personality"));
}

}  // namespace
