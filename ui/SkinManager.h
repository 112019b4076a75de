#pragma once
// The skins: one per sub-folder of the edition's resources folder "skin".
// Still missing: each skin's glyph page with its pictures.
#include <string>
#include <vector>

class CSkinManager {
 public:
  static CSkinManager& Instance();

  // Lists the skins again.
  void Load();
  // Selects the skin of that name; false (selection unchanged) when there is none.
  bool SetSkin(const std::string& name);
  const std::string& GetSkin() const { return m_current; }
  const std::vector<std::string>& GetNames() const { return m_names; }

 private:
  std::vector<std::string> m_names;
  std::string m_current;
};
