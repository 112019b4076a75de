#pragma once
// The engine-side list of gobo libraries; it receives no commands.
class CEnginePart;

// Still missing: reading the gobo libraries of "glyphs/gobo".
class CGoboManager {
 public:
  explicit CGoboManager(CEnginePart* engine) : m_engine(engine) {}
  virtual ~CGoboManager() = default;
  CGoboManager(const CGoboManager&) = delete;
  CGoboManager& operator=(const CGoboManager&) = delete;

  void Load() {}

 private:
  CEnginePart* m_engine;
};
