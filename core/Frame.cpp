/*
 * Does the arithmetic, parsing and printing for a frame. The compound operators each hand a small
 * function to Apply, which runs it over the blades and then the rotation and clamps what comes
 * back. Load writes the fields directly, in the order GetString prints them.
 */
#include "core/Frame.h"

#include "core/Printf.h"
#include "core/Quotient.h"
#include "core/Scan.h"

namespace {

float ClampFrame(float v) {
  if (!(v > 0.0f)) return 0.0f;  // NaN included
  return v > 1.0f ? 1.0f : v;
}

}  // namespace

void CFrame::SetBlade(int index, float value) {
  if (index >= 0 && index < c_blades) m_blades[static_cast<std::size_t>(index)] = ClampFrame(value);
}

void CFrame::SetRota(float v) { m_rotation = ClampFrame(v); }

float CFrame::Sum() const {
  float sum = 0.0f;
  for (float b : m_blades) sum += b;
  return sum + m_rotation;
}

template <typename Op>
void CFrame::Apply(Op op) {
  for (std::size_t i = 0; i < m_blades.size(); ++i) m_blades[i] = ClampFrame(op(m_blades[i], i));
  // The rotation goes through op with index 8, one past the last blade; the lambdas of += and -=
  // use that index to pick the other frame's rotation.
  m_rotation = ClampFrame(op(m_rotation, m_blades.size()));
}

CFrame& CFrame::operator+=(const CFrame& other) {
  Apply([&](float v, std::size_t i) { return v + (i < other.m_blades.size() ? other.m_blades[i] : other.m_rotation); });
  return *this;
}

CFrame& CFrame::operator-=(const CFrame& other) {
  Apply([&](float v, std::size_t i) { return v - (i < other.m_blades.size() ? other.m_blades[i] : other.m_rotation); });
  return *this;
}

CFrame& CFrame::operator*=(float factor) {
  Apply([&](float v, std::size_t) { return v * factor; });
  return *this;
}

CFrame& CFrame::operator/=(float divisor) {
  Apply([&](float v, std::size_t) { return IeeeQuotient(v, divisor); });
  return *this;
}

int CFrame::Load(const std::string& text) {
  std::size_t pos = 0;
  int read = 0;
  for (int i = 0; i <= c_blades; ++i) {
    float value = 0.0f;
    scan::SkipSpace(text, pos);
    // The first failure ends the loop; values already stored stay and the rest keep their old
    // contents, so "0.1 0.2 x" changes two blades and returns 2.
    if (!scan::Float(text, pos, value)) break;
    if (i < c_blades)
      m_blades[static_cast<std::size_t>(i)] = value;
    else
      m_rotation = value;
    ++read;
  }
  // Like sscanf: running out of text before the first conversion is -1, a mismatch is 0.
  if (read == 0 && pos >= text.size()) return -1;
  return read;
}

std::string CFrame::GetString() const {
  std::string out;
  // Nine significant digits are enough to tell any two floats apart.
  for (float b : m_blades) out += strfmt::Printf("%.9g ", static_cast<double>(b));
  return out + strfmt::Printf("%.9g", static_cast<double>(m_rotation));
}
