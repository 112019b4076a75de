// The undo of a manufacturer's removal puts back on disk, at once, what the removal put aside: the
// user folder holds again what it held before the removal, byte for byte, whether the program then
// goes on, saves, quits, is killed or redoes the removal; a manufacturer that was not read comes
// back not read and is never written; one removed with unsaved edits comes back with them, its file
// as last saved. What lies in the file's place meanwhile is never replaced: the undo is refused,
// changes nothing, and is asked again once the cause is mended; should it never succeed, nothing is
// lost. A removal refused changes nothing either, and the copy kept beside a shared file is trusted
// only as the removal wrote it.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/Files.h"
#include "core/Reason.h"
#include "personality/PersManager.h"
#include "personality/PersManufacturer.h"
#include "personality/PersModel.h"
#include "tests/personality/LibraryFolder.h"
#include "tests/support/FileHelpers.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ReadOnlyFolder.h"
#include "tests/support/RefusedMoves.h"
#include "tests/support/RefusedWrites.h"
#include "tests/support/SpoiledFile.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

using support::Spoil;
using support::SpoiledFile;
using testpers::CLibrary;
using testpers::ManufacturerElement;

namespace {

std::string FileOf(const std::string& elements) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<personalities>\n" + elements + "\n</personalities>\n";
}

// Everything below `folder` by its path there: a regular file by its bytes, anything else by its
// kind (a folder's entries listed too); links never followed.
std::map<std::string, std::string> Tree(const fs::path& folder) {
  std::map<std::string, std::string> tree;
  std::error_code error;
  for (auto it = fs::recursive_directory_iterator(folder, error); !error && it != fs::recursive_directory_iterator();
       it.increment(error)) {
    const std::string name = fs::relative(it->path(), folder).string();
    switch (it->symlink_status().type()) {
      case fs::file_type::regular: {
        std::string bytes;
        EXPECT_TRUE(files::ReadAll(it->path(), bytes)) << name;
        tree[name] = bytes;
        break;
      }
      case fs::file_type::directory: tree[name] = "<folder>"; break;
      case fs::file_type::fifo: tree[name] = "<pipe>"; break;
      case fs::file_type::symlink: tree[name] = "<link>"; break;
      default: tree[name] = "<other>"; break;
    }
  }
  EXPECT_FALSE(error) << error.message();
  return tree;
}

enum class Kind {
  Readable,
  Unreadable,
  CutShort,
  Pipe,
  Folder,
  Shared,
  SharedWrittenWhole,
  UnsavedEdits,
  WithACopyPassedOver
};
enum class Then { Nothing, Save, Quit, Redo, NeighbourSavedFirst };

const char* Name(Kind kind) {
  switch (kind) {
    case Kind::Readable: return "readable";
    case Kind::Unreadable: return "unreadable";
    case Kind::CutShort: return "cut short";
    case Kind::Pipe: return "a pipe";
    case Kind::Folder: return "a folder";
    case Kind::Shared: return "a member of a shared file";
    case Kind::SharedWrittenWhole: return "a member of a shared file in an encoding converted, written whole";
    case Kind::UnsavedEdits: return "with unsaved edits";
    case Kind::WithACopyPassedOver: return "with a copy the start passed over";
  }
  return "";
}

const char* Name(Then then) {
  switch (then) {
    case Then::Nothing: return "undo";
    case Then::Save: return "undo, then save";
    case Then::Quit: return "undo, then quit";
    case Then::Redo: return "undo, redo, undo";
    case Then::NeighbourSavedFirst: return "undo after a neighbour was saved";
  }
  return "";
}

bool Shared(Kind kind) { return kind == Kind::Shared || kind == Kind::SharedWrittenWhole; }

bool Unread(Kind kind) {
  return kind == Kind::Unreadable || kind == Kind::CutShort || kind == Kind::Pipe || kind == Kind::Folder;
}

// Acme (models a0, b0) in a file of its own, or beside Zeta in Shared.xml, Beta in its own file;
// Acme's file spoiled before the start as `kind` asks, or Acme given an unsaved model.
class CRemovalUndo {
 public:
  explicit CRemovalUndo(Kind kind) : m_kind(kind) {
    if (Shared(kind)) {
      std::string file = FileOf(ManufacturerElement("Zeta", {"z0"}) + "\n" + ManufacturerElement("Acme", {"a0", "b0"}) +
                                "\n" + ManufacturerElement("Omega", {"o0"}));
      if (kind == Kind::SharedWrittenWhole) file.replace(file.find("UTF-8"), 5, "ISO-8859-1");
      lib.Lay("Shared.xml", file);
    } else {
      lib.Lay("Acme.xml", FileOf(ManufacturerElement("Acme", {"a0", "b0"})));
    }
    lib.Lay("Beta.xml", FileOf(ManufacturerElement("Beta", {"c0"})));
    if (kind == Kind::WithACopyPassedOver) lib.Lay("Acme old.xml", FileOf(ManufacturerElement("Acme", {"x0"})));
    const std::map<Kind, Spoil> spoils = {{Kind::Unreadable, Spoil::Unreadable},
                                          {Kind::CutShort, Spoil::Damaged},
                                          {Kind::Pipe, Spoil::Pipe},
                                          {Kind::Folder, Spoil::Folder}};
    if (const auto spoil = spoils.find(kind); spoil != spoils.end())
      m_spoiled = std::make_unique<SpoiledFile>(lib.User() / "Acme.xml", spoil->second);
    lib.Start();
    if (kind == Kind::UnsavedEdits) Acme()->Add("e0", -1, false);
  }
  CPersManager& Manager() { return lib.Manager(); }
  CPersManufacturer* Acme() { return Manager().GetItemUser("Acme"); }
  // The neighbour whose file a save writes while Acme is removed: one in Acme's shared file, or Beta.
  std::string Neighbour() const { return Shared(m_kind) ? "Zeta" : "Beta"; }

  CLibrary lib;

 private:
  Kind m_kind;
  std::unique_ptr<SpoiledFile> m_spoiled;
};

// What the library shows of Acme: its state, and its models when read.
std::string AcmeShown(CPersManufacturer* acme) {
  if (!acme) return "gone";
  if (acme->GetState() == c_manufacturer_unread) return "unread";
  std::string shown;
  for (unsigned int i = 0; i < acme->GetCount(); ++i) shown += acme->GetItem(i)->GetLabel() + " ";
  return shown;
}

// What a refused step must leave as it found it: the user manufacturers in list order, each with
// the models it holds and a "*" while its edits are unsaved, what is kept aside, and the user folder.
struct CSnapshot {
  std::vector<std::string> listed;
  std::size_t stashed = 0;
  std::map<std::string, std::string> folder;
};

CSnapshot Snap(CLibrary& lib) {
  CSnapshot snapshot;
  CPersManager& manager = lib.Manager();
  for (unsigned int i = 0; i < manager.GetCountUser(); ++i) {
    const CPersManufacturer* m = manager.GetItemUser(i);
    std::string text = m->GetLabel() + (m->GetModified() ? "*[" : "[");
    for (unsigned int k = 0; k < m->GetCount(); ++k) text += (k ? "," : "") + m->GetItem(k)->GetLabel();
    snapshot.listed.push_back(text + "]");
  }
  snapshot.stashed = manager.GetCountStashed();
  snapshot.folder = Tree(lib.User());
  return snapshot;
}

void ExpectSame(const CSnapshot& now, const CSnapshot& expected) {
  EXPECT_EQ(now.listed, expected.listed);
  EXPECT_EQ(now.stashed, expected.stashed);
  EXPECT_EQ(now.folder, expected.folder);
}

// The models of every recovery folder, by folder; empty when nothing was kept.
std::map<std::string, std::set<std::string>> Recovered(const fs::path& data) {
  std::map<std::string, std::set<std::string>> recovered;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(data / "Recovery", error))
    recovered[entry.path().filename().string()] = support::ModelLabelsInFolder(entry.path());
  return recovered;
}

// The first element of `label` in a library file's text, every letter of it (attributes, models and
// text, whatever the blanks between them), printed raw; "none" when there is none.
std::string ElementLetters(const std::string& text, const std::string& label) {
  pugi::xml_document doc;
  if (!doc.load_buffer(text.data(), text.size())) return "unreadable";
  for (pugi::xml_node each : doc.child("personalities").children("manufacturer")) {
    if (label != each.attribute("label").value()) continue;
    std::ostringstream printed;
    each.print(printed, "", pugi::format_raw);
    return printed.str();
  }
  return "none";
}

}  // namespace

TEST(RemovalUndo, TheUserFolderHoldsAgainWhatItHeldBeforeTheRemovalWithoutASave) {
  for (const Kind kind : {Kind::Readable, Kind::Unreadable, Kind::CutShort, Kind::Pipe, Kind::Folder, Kind::Shared,
                          Kind::SharedWrittenWhole, Kind::UnsavedEdits, Kind::WithACopyPassedOver}) {
    for (const Then then : {Then::Nothing, Then::Save, Then::Quit, Then::Redo, Then::NeighbourSavedFirst}) {
      SCOPED_TRACE(std::string(Name(kind)) + ", " + Name(then));
      CRemovalUndo library(kind);
      CPersManager& manager = library.Manager();
      CPersManufacturer* acme = library.Acme();
      ASSERT_NE(acme, nullptr);
      // Chosen in the browser: read, or found unreadable.
      acme->LoadBlocking();
      const std::string shown = AcmeShown(acme);
      EXPECT_EQ(shown, Unread(kind)                       ? "unread"
                       : kind == Kind::UnsavedEdits ? "a0 b0 e0 "
                                                    : "a0 b0 ");
      const std::string reason = acme->GetUnreadReason();
      const bool modified = acme->GetModified();
      const int position = manager.IndexOf(acme);
      const std::map<std::string, std::string> before = Tree(library.lib.User());

      std::string refusal;
      ASSERT_TRUE(manager.Remove(acme, &refusal, 7u)) << refusal;
      ASSERT_EQ(library.Acme(), nullptr);
      const std::map<std::string, std::string> removed = Tree(library.lib.User());
      EXPECT_NE(removed, before);

      std::map<std::string, std::string> expected = before;
      if (then == Then::NeighbourSavedFirst) {
        library.lib.Item(library.Neighbour())->Add("n0", -1, false);
        ASSERT_TRUE(manager.SaveIfModified());
        // The neighbour's own file is as its save left it; Acme's shared file is checked below.
        if (!Shared(kind)) expected["Beta.xml"] = library.lib.Read("Beta.xml");
      }

      ASSERT_TRUE(manager.Restore(7u, position, &refusal)) << refusal;
      acme = library.Acme();
      ASSERT_NE(acme, nullptr);
      EXPECT_EQ(manager.IndexOf(acme), position);
      EXPECT_EQ(AcmeShown(acme), shown);
      EXPECT_EQ(acme->GetUnreadReason(), reason);
      EXPECT_EQ(acme->GetModified(), modified);
      EXPECT_EQ(manager.GetCountStashed(), 0u);
      if (then == Then::NeighbourSavedFirst && Shared(kind)) {
        // Acme's element is back beside the others as its save writes it, Zeta's save kept.
        const std::map<std::string, std::string> after = Tree(library.lib.User());
        EXPECT_EQ(after.size(), before.size());
        EXPECT_EQ(after.count("Shared.xml.removed"), 0u);
        EXPECT_EQ(after.at("Beta.xml"), before.at("Beta.xml"));
        EXPECT_EQ(library.lib.ModelsOnDisk(), (std::set<std::string>{"a0", "b0", "c0", "n0", "o0", "z0"}));
        // Its save writes its own element there, the neighbour's and the other's theirs.
        library.Acme()->Add("s0", -1, false);
        library.lib.Item("Omega")->Add("p0", -1, false);
        ASSERT_TRUE(manager.SaveIfModified());
        EXPECT_EQ(library.lib.ModelsOnDisk(), (std::set<std::string>{"a0", "b0", "c0", "n0", "o0", "p0", "s0", "z0"}));
        library.lib.Start();
        EXPECT_EQ(library.lib.Shown(), (std::vector<std::string>{"Acme[a0,b0,s0]", "Beta[c0]", "Omega[o0,p0]",
                                                                 "Zeta[n0,z0]"}));
        continue;
      } else {
        EXPECT_EQ(Tree(library.lib.User()), expected);
      }

      switch (then) {
        case Then::Nothing: break;
        case Then::Save:
        case Then::NeighbourSavedFirst: EXPECT_TRUE(manager.SaveIfModified()); break;
        case Then::Quit: EXPECT_TRUE(manager.SaveAtQuit()); break;
        case Then::Redo:
          ASSERT_TRUE(manager.Remove(acme, &refusal, 8u)) << refusal;
          EXPECT_EQ(Tree(library.lib.User()), removed);
          ASSERT_TRUE(manager.Restore(8u, position, &refusal)) << refusal;
          EXPECT_EQ(Tree(library.lib.User()), before);
          EXPECT_EQ(AcmeShown(library.Acme()), shown);
          break;
      }
      // Nothing was kept for want of a save: the quit found nothing it could not write.
      EXPECT_FALSE(fs::exists(library.lib.Data() / "Recovery"));
      const std::map<std::string, std::string> now = Tree(library.lib.User());
      if (kind == Kind::UnsavedEdits && then != Then::Nothing && then != Then::Redo) {
        // Saved, the file holds the edits; no other file changed.
        EXPECT_NE(now.at("Acme.xml"), before.at("Acme.xml"));
        std::map<std::string, std::string> rest = now;
        rest.erase("Acme.xml");
        expected.erase("Acme.xml");
        EXPECT_EQ(rest, expected);
      } else if (!(then == Then::NeighbourSavedFirst && Shared(kind))) {
        EXPECT_EQ(now, expected);
      }

      // As the next start (after a kill, too) finds it.
      library.lib.Start();
      CPersManufacturer* again = library.Acme();
      ASSERT_NE(again, nullptr);
      again->LoadBlocking();
      const bool saved_edits = kind == Kind::UnsavedEdits && then != Then::Nothing && then != Then::Redo;
      EXPECT_EQ(AcmeShown(again), Unread(kind) ? "unread" : saved_edits ? "a0 b0 e0 " : "a0 b0 ");
    }
  }
}

// What refuses the undo of a removal (something at the file's name, another manufacturer of the
// label, a folder that refuses changes, a full disk, the shared file gone) changes nothing: the
// library, what is kept aside and the user folder stay as they were, and no recovery is written. Asked
// again while the cause lasts it is refused again; once the cause is mended the same undo gives what
// an undo never refused gives: the user folder as before the removal byte for byte, and the
// manufacturer back with its unsaved edits, which its save then writes.
TEST(RemovalUndo, ARefusedUndoChangesNothingAndTheSameUndoAskedAgainBringsItBack) {
  // What a row holds while its cause lasts.
  struct CCause {
    std::optional<support::RefusedWrites> full;
    std::optional<support::RefusedMoves> moves;
    std::optional<support::ReadOnlyFolder> frozen;
    support::TempDir elsewhere{"elsewhere"};
  };
  struct Case {
    const char* name;
    Kind kind;
    // Breaks what the undo needs; false when this machine cannot (the row is passed over).
    std::function<bool(CRemovalUndo&, CCause&)> breaks;
    std::function<void(CRemovalUndo&, CCause&)> mends;
    // What the reason says besides the manufacturer and its file.
    std::string says;
  };
  const Case cases[] = {
      {"something at the file's name", Kind::Readable,
       [](CRemovalUndo& library, CCause&) {
         library.lib.Lay("Acme.xml", "made by another program");
         return true;
       },
       [](CRemovalUndo& library, CCause&) { fs::remove(library.lib.User() / "Acme.xml"); },
       "something else lies at \"Acme.xml\" now"},
      {"another manufacturer of the label", Kind::Readable,
       [](CRemovalUndo& library, CCause&) { return library.Manager().Add("Acme", true, true) != nullptr; },
       [](CRemovalUndo& library, CCause&) { ASSERT_TRUE(library.Manager().Remove(library.Acme())); },
       "another manufacturer has the label \"Acme\" now; Acme.xml.removed is kept as it is"},
      {"a folder that refuses changes", Kind::Readable,
       [](CRemovalUndo& library, CCause& cause) {
         cause.frozen.emplace(library.lib.User());
         return cause.frozen->Holds();
       },
       [](CRemovalUndo&, CCause& cause) { cause.frozen.reset(); },
       "could not put \"Acme.xml\" back: "},
      // Where a rename cannot refuse its target the file goes back by a copy, which needs room.
      {"a full disk that must copy the file back", Kind::Readable,
       [](CRemovalUndo&, CCause& cause) {
         cause.moves.emplace();
         cause.full.emplace();
         return true;
       },
       [](CRemovalUndo&, CCause& cause) { cause.full.reset(); },
       std::string("could not put \"Acme.xml\" back: ") + std::strerror(ENOSPC)},
      {"a full disk for the shared file", Kind::Shared,
       [](CRemovalUndo&, CCause& cause) {
         cause.full.emplace();
         return true;
       },
       [](CRemovalUndo&, CCause& cause) { cause.full.reset(); },
       std::string("could not put \"Acme\" back into \"Shared.xml\": ") + std::strerror(ENOSPC)},
      {"the shared file gone", Kind::Shared,
       [](CRemovalUndo& library, CCause& cause) {
         fs::rename(library.lib.User() / "Shared.xml", cause.elsewhere.Path() / "Shared.xml");
         return true;
       },
       [](CRemovalUndo& library, CCause& cause) {
         fs::rename(cause.elsewhere.Path() / "Shared.xml", library.lib.User() / "Shared.xml");
       },
       std::string("could not put \"Acme\" back into \"Shared.xml\": ") + std::strerror(ENOENT)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CRemovalUndo library(c.kind);
    CPersManager& manager = library.Manager();
    library.Acme()->LoadBlocking();
    library.Acme()->Add("e0", -1, false);
    const int position = manager.IndexOf(library.Acme());
    const CSnapshot before = Snap(library.lib);
    std::string refusal;
    ASSERT_TRUE(manager.Remove(library.Acme(), &refusal, 3u)) << refusal;

    CCause cause;
    if (!c.breaks(library, cause)) {
      std::cout << "[ skipped  ] " << c.name << ": this machine cannot make it happen\n";
      continue;
    }
    const CSnapshot broken = Snap(library.lib);
    EXPECT_EQ(broken.stashed, 1u);
    for (int ask = 0; ask < 2; ++ask) {
      refusal.clear();
      EXPECT_FALSE(manager.Restore(3u, position, &refusal));
      EXPECT_EQ(reasons::English(refusal).rfind("\"Acme\": " + c.says, 0), 0u) << reasons::English(refusal);
      ExpectSame(Snap(library.lib), broken);
      EXPECT_FALSE(fs::exists(library.lib.Data() / "Recovery"));
    }

    c.mends(library, cause);
    ASSERT_TRUE(manager.Restore(3u, position, &refusal)) << refusal;
    ASSERT_NE(library.Acme(), nullptr);
    EXPECT_EQ(manager.IndexOf(library.Acme()), position);
    ExpectSame(Snap(library.lib), before);
    EXPECT_FALSE(fs::exists(library.lib.Data() / "Recovery"));
    ASSERT_TRUE(manager.SaveIfModified());
    EXPECT_FALSE(library.Acme()->GetModified());
    library.lib.Start();
    library.Acme()->LoadBlocking();
    EXPECT_EQ(AcmeShown(library.Acme()), "a0 b0 e0 ");
  }
}

// A removal the disk refuses, fresh or the redo of one undone, changes nothing: the copies the
// start passed over that went aside before its own file refused come back, still passed over, so
// that the removal asked again once room is made puts them aside with it and the next start does
// not list them. The answers stay: the removal with the reason, and the key named as nothing kept.
TEST(RemovalUndo, ARefusedRemovalChangesNothingAndTheSameRemovalAskedAgainIsWhole) {
  struct Case {
    const char* name;
    bool shared;
    bool redo;
  };
  const Case cases[] = {
      {"a member of a shared file, on a full disk", true, false},
      {"a member of a shared file, its redo on a full disk", true, true},
      {"alone in its file, its folder refusing changes", false, false},
      {"alone in its file, its redo with its folder refusing changes", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CLibrary lib;
    if (c.shared) {
      lib.Lay("Shared.xml", FileOf(ManufacturerElement("Zeta", {"z0"}) + "\n" + ManufacturerElement("Acme", {"a0"})));
      // Listed after the shared file, so passed over: its rename, needing no room, goes first.
      lib.Lay("Spare Acme.xml", FileOf(ManufacturerElement("Acme", {"x0"})));
    } else {
      lib.Lay("Acme.xml", FileOf(ManufacturerElement("Acme", {"a0"})));
      lib.Lay("Acme old.xml", FileOf(ManufacturerElement("Acme", {"x0"})));
    }
    lib.Lay("Beta.xml", FileOf(ManufacturerElement("Beta", {"c0"})));
    CPersManager& manager = lib.Start();
    lib.Item("Acme")->LoadBlocking();
    ASSERT_EQ(AcmeShown(lib.Item("Acme")), "a0 ");
    lib.Item("Acme")->Add("e0", -1, false);
    const unsigned int position = static_cast<unsigned int>(manager.IndexOf(lib.Item("Acme")));
    const CSnapshot before = Snap(lib);
    std::string refusal;
    std::map<std::string, std::string> removed;
    if (c.redo) {
      ASSERT_TRUE(manager.Remove(lib.Item("Acme"), &refusal, 6u)) << refusal;
      removed = Tree(lib.User());
      ASSERT_TRUE(manager.Restore(6u, static_cast<int>(position), &refusal)) << refusal;
      ExpectSame(Snap(lib), before);
    }
    CCmdItem remove(rcp::PersManager, cmd::Remove);
    remove.SetArgument1(CArg(position));
    remove.SetArgument2(CArg(6u));
    {
      std::optional<support::RefusedWrites> full;
      std::optional<support::ReadOnlyFolder> frozen;
      if (c.shared) {
        full.emplace();
      } else {
        frozen.emplace(lib.User());
        if (!frozen->Holds()) {
          std::cout << "[ skipped  ] " << c.name << ": this machine cannot refuse the folder's changes\n";
          continue;
        }
      }
      lib.Root().Clear();
      manager.Receive(remove);
      ExpectSame(Snap(lib), before);
      const std::vector<CCmdItem> answers = lib.Root().Replies();
      ASSERT_EQ(answers.size(), 2u);
      EXPECT_EQ(answers[0].GetCommand(), cmd::Remove);
      EXPECT_EQ(answers[0].GetArgument1().GetUnsigned(), position);
      EXPECT_FALSE(answers[0].GetArgument2().GetString().empty());
      if (c.shared) {
        EXPECT_NE(answers[0].GetArgument2().GetString().find(std::strerror(ENOSPC)), std::string::npos)
            << answers[0].GetArgument2().GetString();
      }
      EXPECT_EQ(answers[1].GetCommand(), cmd::ccForgetStashed);
      EXPECT_EQ(answers[1].GetArgument1().GetUnsigned(), 6u);
    }

    lib.Root().Clear();
    manager.Receive(remove);
    EXPECT_TRUE(lib.Root().Replies().empty());
    EXPECT_EQ(manager.GetItemUser("Acme"), nullptr);
    const std::map<std::string, std::string> now = Tree(lib.User());
    EXPECT_EQ(now.count(c.shared ? "Spare Acme.xml.removed" : "Acme old.xml.removed"), 1u);
    if (c.redo) {
      EXPECT_EQ(now, removed);
    }
    ASSERT_TRUE(manager.Restore(6u, static_cast<int>(position), &refusal)) << refusal;
    ExpectSame(Snap(lib), before);
    ASSERT_TRUE(manager.SaveIfModified());
    lib.Start();
    std::vector<std::string> shown = {"Acme[a0,e0]", "Beta[c0]"};
    if (c.shared) shown.push_back("Zeta[z0]");
    EXPECT_EQ(lib.Shown(), shown);
  }
}

// A manufacturer whose undo was refused and never succeeded keeps its unsaved edits in a recovery
// folder at the quit (which then says something was not saved), or as the history lets go of the
// step; one whose removal was never undone goes with its edits, as asked, and so does nothing of one
// without unsaved edits. An undo that succeeds at last leaves nothing to recover.
TEST(RemovalUndo, TheEditsOfARefusedUndoAreKeptAtTheQuitOrWhenTheHistoryLetsGo) {
  enum class After { Quit, Forgotten, UndoneAtLast };
  struct Case {
    const char* name;
    bool edits;
    After after;
    std::set<std::string> recovered;
    bool saved;
  };
  const Case cases[] = {
      {"quit", true, After::Quit, {"a0", "b0", "e0"}, false},
      {"let go of", true, After::Forgotten, {"a0", "b0", "e0"}, true},
      {"undone at last, then quit", true, After::UndoneAtLast, {}, true},
      {"without edits, quit", false, After::Quit, {}, true},
      {"without edits, let go of", false, After::Forgotten, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CRemovalUndo library(c.edits ? Kind::UnsavedEdits : Kind::Readable);
    CPersManager& manager = library.Manager();
    support::LogCapture log;
    // Beta's removal is never undone: its edits go with it.
    library.lib.Item("Beta")->LoadBlocking();
    library.lib.Item("Beta")->Add("f0", -1, false);
    std::string refusal;
    ASSERT_TRUE(manager.Remove(library.Acme(), &refusal, 3u)) << refusal;
    ASSERT_TRUE(manager.Remove(library.lib.Item("Beta"), &refusal, 4u)) << refusal;
    library.lib.Lay("Acme.xml", "made by another program");
    ASSERT_FALSE(manager.Restore(3u, 0, &refusal));
    EXPECT_FALSE(fs::exists(library.lib.Data() / "Recovery"));

    const auto forget = [&](unsigned int key) {
      CCmdItem item(rcp::PersManager, cmd::ccForgetStashed);
      item.SetArgument1(CArg(key));
      manager.Receive(item);
    };
    switch (c.after) {
      case After::Quit: break;
      case After::Forgotten:
        forget(3u);
        forget(4u);
        EXPECT_EQ(manager.GetCountStashed(), 0u);
        break;
      case After::UndoneAtLast:
        fs::remove(library.lib.User() / "Acme.xml");
        ASSERT_TRUE(manager.Restore(3u, 0, &refusal)) << refusal;
        break;
    }
    EXPECT_EQ(manager.SaveAtQuit(), c.saved);
    const std::map<std::string, std::set<std::string>> recovered = Recovered(library.lib.Data());
    if (c.recovered.empty()) {
      EXPECT_TRUE(recovered.empty());
    } else {
      ASSERT_EQ(recovered.size(), 1u);
      EXPECT_EQ(recovered.begin()->second, c.recovered);
      EXPECT_EQ(log.Count("Could not undo the removal of \"Acme\"; its edits are kept in " +
                          (library.lib.Data() / "Recovery" / recovered.begin()->first / "Acme.xml").string()),
                1u)
          << log.Text();
    }
    if (c.after == After::UndoneAtLast) {
      EXPECT_EQ(support::ModelLabelsInFolder(library.lib.User()).count("e0"), 1u);
    }
  }
}

// The copy kept beside a shared file goes back whole only as the removal wrote it: changed since (a
// neighbour's or its own model renamed in it, an element gone, cut short), the undo leaves every
// other element as the shared file holds it now and puts the manufacturer's element back as it lay,
// whether the shared file was written since or not; the copy changed is left as it is.
TEST(RemovalUndo, ACopyBesideChangedSinceTheRemovalIsNeverWrittenBack) {
  const std::string zeta = ManufacturerElement("Zeta", {"z0"});
  struct Case {
    const char* name;
    std::function<std::string(const std::string&)> change;
  };
  const auto replace = [](std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
  };
  const Case cases[] = {
      {"a neighbour's model renamed",
       [&](const std::string& text) { return replace(text, "\"z0\"", "\"zX\""); }},
      {"its own model renamed", [&](const std::string& text) { return replace(text, "\"a0\"", "\"aX\""); }},
      {"a neighbour's element gone", [&](const std::string& text) { return replace(text, zeta, ""); }},
      {"cut short", [](const std::string& text) { return text.substr(0, text.size() / 2); }},
  };
  for (const Case& c : cases) {
    for (const bool written : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (written ? ", the shared file written since" : ""));
      CRemovalUndo library(Kind::Shared);
      CPersManager& manager = library.Manager();
      const int position = manager.IndexOf(library.Acme());
      std::string refusal;
      ASSERT_TRUE(manager.Remove(library.Acme(), &refusal, 2u)) << refusal;
      const std::string changed = c.change(library.lib.Read("Shared.xml.removed"));
      library.lib.Lay("Shared.xml.removed", changed);
      if (written) {
        library.lib.Item("Zeta")->Add("n0", -1, false);
        ASSERT_TRUE(manager.SaveIfModified());
      }
      const std::string now = library.lib.Read("Shared.xml");

      ASSERT_TRUE(manager.Restore(2u, position, &refusal)) << refusal;
      const std::string after = library.lib.Read("Shared.xml");
      for (const std::string label : {"Zeta", "Omega"})
        EXPECT_EQ(ElementLetters(after, label), ElementLetters(now, label)) << label;
      EXPECT_EQ(library.lib.Read("Shared.xml.removed"), changed);
      EXPECT_EQ(AcmeShown(library.Acme()), "a0 b0 ");
      library.lib.Start();
      EXPECT_EQ(library.lib.Shown(),
                (std::vector<std::string>{"Acme[a0,b0]", "Beta[c0]", "Omega[o0]", written ? "Zeta[n0,z0]" : "Zeta[z0]"}));
    }
  }
}

// The engine answers a refused undo with the reason, for the screen and the history, and keeps what
// the key names: the same undo asked again once the cause is mended succeeds, and is not answered.
TEST(RemovalUndo, ARefusedUndoIsAnsweredWithTheReasonAndKeepsItsKey) {
  CRemovalUndo library(Kind::Readable);
  CPersManager& manager = library.Manager();
  const auto restore = [&](unsigned int key) {
    CCmdItem item(rcp::PersManager, cmd::ccRestoreStashed);
    item.SetIndex(0);
    item.SetArgument1(CArg(key));
    library.lib.Root().Clear();
    manager.Receive(item);
  };
  std::string refusal;
  ASSERT_TRUE(manager.Remove(library.Acme(), &refusal, 4u)) << refusal;
  restore(4u);
  EXPECT_NE(library.Acme(), nullptr);
  EXPECT_TRUE(library.lib.Root().Replies().empty());

  ASSERT_TRUE(manager.Remove(library.Acme(), &refusal, 5u)) << refusal;
  fs::create_directory(library.lib.User() / "Acme.xml");
  restore(5u);
  EXPECT_EQ(library.Acme(), nullptr);
  const std::vector<CCmdItem> refused = library.lib.Root().Replies();
  ASSERT_EQ(refused.size(), 1u);
  EXPECT_EQ(refused[0].GetRecepient(), rcp::PersManager);
  EXPECT_EQ(refused[0].GetCommand(), cmd::ccRestoreStashed);
  EXPECT_EQ(refused[0].GetArgument1().GetUnsigned(), 5u);
  EXPECT_EQ(reasons::English(refused[0].GetArgument2().GetString()),
            "\"Acme\": something else lies at \"Acme.xml\" now; Acme.xml.removed is kept as it is");
  EXPECT_TRUE(fs::is_directory(library.lib.User() / "Acme.xml"));
  EXPECT_TRUE(fs::is_regular_file(library.lib.User() / "Acme.xml.removed"));
  EXPECT_EQ(manager.GetCountStashed(), 1u);

  fs::remove(library.lib.User() / "Acme.xml");
  restore(5u);
  EXPECT_NE(library.Acme(), nullptr);
  EXPECT_TRUE(library.lib.Root().Replies().empty());
  EXPECT_EQ(manager.GetCountStashed(), 0u);
  EXPECT_TRUE(fs::is_regular_file(library.lib.User() / "Acme.xml"));
}

// Once the shared file has its bytes back, each member that follows the one put back saves into its
// own element again, and so does the one put back.
TEST(RemovalUndo, AfterTheSharedFileHasItsBytesBackEachMemberSavesIntoItsOwnElement) {
  CRemovalUndo library(Kind::Shared);
  CPersManager& manager = library.Manager();
  const std::string before = library.lib.Read("Shared.xml");
  std::string refusal;
  const int position = manager.IndexOf(library.Acme());
  ASSERT_TRUE(manager.Remove(library.Acme(), &refusal, 2u)) << refusal;
  ASSERT_TRUE(manager.Restore(2u, position, &refusal)) << refusal;
  ASSERT_EQ(library.lib.Read("Shared.xml"), before);
  library.lib.Item("Omega")->Add("p0", -1, false);
  library.Acme()->Add("s0", -1, false);
  ASSERT_TRUE(manager.SaveIfModified());
  library.lib.Start();
  EXPECT_EQ(library.lib.Shown(),
            (std::vector<std::string>{"Acme[a0,b0,s0]", "Beta[c0]", "Omega[o0,p0]", "Zeta[z0]"}));
  EXPECT_EQ(library.lib.Names(), (std::set<std::string>{"Beta.xml", "Shared.xml"}));
}
