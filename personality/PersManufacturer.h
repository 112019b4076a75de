#pragma once
// A manufacturer of the personality library (recipient 4), owning its models.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/EnginePart.h"
#include "personality/PersModel.h"

// Still missing: reading its file on a loading thread, its commands beyond the label, its own file.
class CPersManufacturer : public CEnginePart {
 public:
  CPersManufacturer(CEnginePart* manager, const std::string& label, bool user)
      : CEnginePart(manager, rcp::PersManufacturer), m_label(label), m_user(user) {}

  std::string GetLabel() const { return m_label; }
  unsigned GetRevision() const { return m_revision; }
  bool GetUser() const { return m_user; }
  bool GetModified() const { return m_modified; }
  void SetModified(bool modified) { m_modified = modified; }

  CPersModel* AddModel(const std::string& label);
  unsigned GetCount() const { return static_cast<unsigned>(m_models.size()); }
  // The first model whose label equals `label` ignoring letter case, or null.
  CPersModel* GetItem(const std::string& label) const;

  void Receive(const CCmdItem& item) override;
  // Writes a personality file holding this manufacturer with only `model`, or with all its models
  // when `model` is null. Modified flags stay as they are: this is a copy, not the user's file.
  void SaveToCustomPath(const std::filesystem::path& path, const CPersModel* model) const;

 private:
  std::string m_label;
  unsigned m_revision = 0;
  bool m_user;
  bool m_modified = false;
  std::vector<std::unique_ptr<CPersModel>> m_models;
};
