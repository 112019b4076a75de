#pragma once
// A user library folder of its own and the engine's library on it, started again at will: how the
// tests of shared files and of their encodings drive the library from start to start.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/Context.h"
#include "personality/PersManager.h"
#include "personality/PersModel.h"
#include "tests/personality/FakeRoot.h"
#include "tests/support/FileHelpers.h"
#include "tests/support/TempDir.h"

namespace testpers {

namespace fs = std::filesystem;

// A manufacturer element as a library file holds it: `inside` first, then an empty model element for
// each of `models`.
inline std::string ManufacturerElement(const std::string& label, const std::vector<std::string>& models,
                                       const std::string& inside = "") {
  std::string xml = "<manufacturer label=\"" + label + "\" revision=\"2\">" + inside;
  for (const std::string& model : models) xml += "<model label=\"" + model + "\"/>";
  return xml + "</manufacturer>";
}

// A library folder of its own and the engine's library on it, started again at will.
class CLibrary {
 public:
  CLibrary() {
    m_context.version.Give(CVersion(1, 4, 34));
    m_common.Write("Personalities/version.txt", "1.4.34");
    fs::create_directories(User());
  }
  fs::path User() const { return m_common.Path() / "Personalities" / "User"; }
  fs::path Factory() const { return m_common.Path() / "Personalities" / "Factory"; }
  // The application data folder, where a quit keeps what it could not save ("Recovery").
  fs::path Data() const { return m_data.Path(); }
  void Lay(const std::string& name, const std::string& text) const { m_common.Write("Personalities/User/" + name, text); }
  void LayFactory(const std::string& name, const std::string& text) const {
    m_common.Write("Personalities/Factory/" + name, text);
  }
  std::string Read(const std::string& name) const { return m_common.Read("Personalities/User/" + name); }

  CPersManager& Start() {
    m_manager.reset();
    m_manager = std::make_unique<CPersManager>(&m_root);
    m_manager->SetPath(m_common.Path() / "Personalities");
    m_manager->SetPathShipped(m_shipped.Path());
    m_manager->SetPathApplicationData(m_data.Path());
    m_manager->Load();
    return *m_manager;
  }
  CPersManager& Manager() { return *m_manager; }
  testpers::CFakeRoot& Root() { return m_root; }
  // The user manufacturer of that label; the test fails (and this is null) without one.
  CPersManufacturer* Item(const std::string& label) {
    CPersManufacturer* m = m_manager->GetItemUser(label);
    if (!m) ADD_FAILURE() << "no manufacturer " << label;
    return m;
  }
  bool Rename(const std::string& from, const std::string& to) {
    CPersManufacturer* m = Item(from);
    return m && m->SetLabel(to, false);
  }

  // Every user manufacturer with its models, "label[m1,m2]", in list order.
  std::vector<std::string> Shown() {
    std::vector<std::string> shown;
    for (unsigned int i = 0; i < m_manager->GetCountUser(); ++i) {
      CPersManufacturer* m = m_manager->GetItemUser(i);
      m->LoadBlocking();
      std::vector<std::string> models;
      for (unsigned int k = 0; k < m->GetCount(); ++k) models.push_back(m->GetItem(k)->GetLabel());
      std::sort(models.begin(), models.end());
      std::string text = m->GetLabel() + "[";
      for (std::size_t k = 0; k < models.size(); ++k) text += (k ? "," : "") + models[k];
      shown.push_back(text + "]");
    }
    return shown;
  }
  std::vector<std::string> SaveAndStartAgain() {
    EXPECT_TRUE(m_manager->SaveIfModified());
    Start();
    return Shown();
  }
  // The labels of the models in every file of the user folder, copies put aside included.
  std::set<std::string> ModelsOnDisk() const { return support::ModelLabelsInFolder(User()); }
  std::set<std::string> Names() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(User())) names.insert(entry.path().filename().string());
    return names;
  }

 private:
  CContext m_context;
  support::TempDir m_common{"common"};
  support::TempDir m_shipped{"shipped"};
  support::TempDir m_data{"appdata"};
  testpers::CFakeRoot m_root;
  std::unique_ptr<CPersManager> m_manager;
};

}  // namespace testpers
