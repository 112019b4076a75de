#include "core/Repairs.h"

namespace repairs {

namespace {

thread_local CTally* t_innermost = nullptr;

// Kinds are few; a file of a million bad numbers still makes one short line.
constexpr std::size_t c_max_kinds = 32;

}  // namespace

CTally::CTally() : m_outer(t_innermost) { t_innermost = this; }

CTally::~CTally() { t_innermost = m_outer; }

void CTally::Add(const char* what) {
  for (auto& [kind, count] : m_counts)
    if (kind == what) {
      ++count;
      return;
    }
  if (m_counts.size() < c_max_kinds) m_counts.emplace_back(what, 1u);
}

std::string CTally::Summary() const {
  std::string text;
  for (const auto& [kind, count] : m_counts)
    text += (text.empty() ? "" : ", ") + kind + " (" + std::to_string(count) + ")";
  return text;
}

void Note(const char* what) {
  if (t_innermost) t_innermost->Add(what);
}

}  // namespace repairs
