#pragma once
// The engine-side colour libraries (recipient 0), a child of the engine.
#include "core/EnginePart.h"

// Still missing: the colour library files, their copy from the shipped folder and their commands.
class CColourManager : public CEnginePart {
 public:
  explicit CColourManager(CEnginePart* engine) : CEnginePart(engine, rcp::ColourManager) {}
  ~CColourManager() override = default;

  // Reads the factory and user colour libraries.
  void Load() {}
  void Receive(const CCmdItem&) override {}
};
