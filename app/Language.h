#pragma once
// One user-interface language: English phrases (keys) and their translations.
#include <map>
#include <string>

#include "core/AsciiCase.h"

// Case changes on single bytes, ASCII letters only (bytes of UTF-8 sequences stay as they are).
std::string ToSentenceCase(const std::string& text);
std::string ToTitleCase(const std::string& text);

class CLanguage {
 public:
  CLanguage(const std::string& label, const std::string& icon_label);

  // By label ignoring case; bytes as signed, so UTF-8 sequences sort before ASCII.
  bool operator<(const CLanguage& other) const;

  std::string GetLabel() const { return m_label; }
  std::string GetIconLabel() const { return m_icon_label; }
  unsigned GetCount() const { return static_cast<unsigned>(m_phrases.size()); }
  // The key at that position in key order; empty when out of range.
  std::string GetItemPhrase(unsigned index) const;
  const std::map<std::string, std::string>& GetPhrases() const { return m_phrases; }

  // Adds the phrase unless the key, or the key in sentence case, is already there.
  void Add(const std::string& key, const std::string& translation);
  // Exact key, sentence case, title case, any case; else the text unchanged.
  std::string Translate(const std::string& text) const;
  bool Exists(const std::string& text, bool strict) const;

 private:
  const std::string* Find(const std::string& text, bool strict) const;

  std::string m_label;
  std::string m_icon_label;
  std::map<std::string, std::string> m_phrases;
};
