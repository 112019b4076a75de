/*
 * Holds one language's phrases in a map sorted by key and looks texts up with growing tolerance
 * for upper and lower case. Translate and Exists both go through Find, so they agree on what
 * counts as present when Exists is not strict.
 */
#include "app/Language.h"

#include <iterator>

std::string ToSentenceCase(const std::string& text) {
  std::string out = text;
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = i == 0 ? UpperAscii(out[i]) : LowerAscii(out[i]);
  return out;
}

std::string ToTitleCase(const std::string& text) {
  std::string out = text;
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = (i == 0 || text[i - 1] == ' ') ? UpperAscii(out[i]) : LowerAscii(out[i]);
  return out;
}

CLanguage::CLanguage(const std::string& label, const std::string& icon_label)
    : m_label(label), m_icon_label(icon_label) {}

bool CLanguage::operator<(const CLanguage& other) const {
  return CompareIgnoringCase(m_label, other.m_label) < 0;
}

std::string CLanguage::GetItemPhrase(unsigned index) const {
  if (index >= m_phrases.size()) return "";
  return std::next(m_phrases.begin(), index)->first;
}

void CLanguage::Add(const std::string& key, const std::string& translation) {
  // The first translation wins. The test works one way: with "Ok" present "OK" is dropped, but
  // with "OK" present "Ok" is still added.
  if (m_phrases.count(key) || m_phrases.count(ToSentenceCase(key))) return;
  m_phrases.emplace(key, translation);
}

const std::string* CLanguage::Find(const std::string& text, bool strict) const {
  // The exact key first: most texts are found there, without building the case variants.
  auto it = m_phrases.find(text);
  if (it == m_phrases.end()) it = m_phrases.find(ToSentenceCase(text));
  if (it == m_phrases.end()) it = m_phrases.find(ToTitleCase(text));
  if (it != m_phrases.end()) return &it->second;
  // Only this scan of the whole map finds a key such as "start Game" for "START GAME", since the
  // variants tried above are "Start game" and "Start Game".
  if (!strict) {
    for (const auto& [key, translation] : m_phrases)
      if (EqualsIgnoringCase(key, text)) return &translation;
  }
  return nullptr;
}

std::string CLanguage::Translate(const std::string& text) const {
  const std::string* found = Find(text, false);
  return found ? *found : text;
}

bool CLanguage::Exists(const std::string& text, bool strict) const { return Find(text, strict) != nullptr; }
