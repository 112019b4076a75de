#pragma once
// What a mode and its mirror share: label, matrix mapping and matrix width.
#include <string>

#include "core/FixtureClass.h"

class CBasePersonalityMode {
 public:
  // The most subs a mode may present, model-level subs included; the editor enforces it.
  static constexpr unsigned int c_max_subs = 512;

  const std::string& GetLabel() const { return m_label; }
  unsigned int GetMatrixWidth() const { return m_matrix_width; }
  TMatrixMapping GetMatrixMappingMethod() const { return m_matrix_mapping; }

 protected:
  CBasePersonalityMode() = default;
  ~CBasePersonalityMode() = default;
  CBasePersonalityMode(const CBasePersonalityMode&) = default;
  CBasePersonalityMode& operator=(const CBasePersonalityMode&) = default;

  std::string m_label;
  TMatrixMapping m_matrix_mapping = matrixmapping::Unknown;
  unsigned int m_matrix_width = 0;
};
