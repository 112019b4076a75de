#pragma once
// The engine-side personality library (recipient 3): factory and user manufacturers.
#include <memory>
#include <string>
#include <vector>

#include "core/EnginePart.h"
#include "personality/PersManufacturer.h"

class CColourManager;
class CGoboManager;

// Set from the command line by the engine ("-count", "-export"); read by the library.
extern bool g_flag_count;
extern bool g_flag_rafin_export;

// Still missing: the library folders and their files, loading, saving, the export and most commands.
class CPersManager : public CEnginePart {
 public:
  explicit CPersManager(CEnginePart* engine) : CEnginePart(engine, rcp::PersManager) {}

  void SetManagers(CColourManager* colours, CGoboManager* gobos);
  void ClearManagers();
  void Load() {}
  void ExportRafinFactory() {}
  void SaveIfModified() {}

  CPersManufacturer* AddManufacturer(const std::string& label, bool user);
  unsigned GetCount() const { return static_cast<unsigned>(m_manufacturers.size()); }
  // The first user (or factory) manufacturer whose label equals `label` ignoring letter case.
  CPersManufacturer* GetItem(const std::string& label, bool user) const;
  CColourManager* GetColourManager() const { return m_colours; }
  CGoboManager* GetGoboManager() const { return m_gobos; }

  // Own commands: "GetCount" answers the number of manufacturers. Records for manufacturers and
  // below go to the manufacturer at index level 0.
  void Receive(const CCmdItem& item) override;

 private:
  std::vector<std::unique_ptr<CPersManufacturer>> m_manufacturers;
  CColourManager* m_colours = nullptr;
  CGoboManager* m_gobos = nullptr;
};
