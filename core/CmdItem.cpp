/*
 * Turns command records into '|'-terminated text and back. Unmarshal reads the fields in the very
 * order in which Marshal writes them, so the two must change together. A text may stop early after
 * any field: the rest of the record then keeps its defaults.
 */
#include "core/CmdItem.h"

#include <exception>
#include <optional>
#include <string_view>

#include "core/Lexical.h"

namespace {

// Hands out the '|'-terminated fields of a record text one by one.
class CFieldReader {
 public:
  explicit CFieldReader(std::string_view text) : m_rest(text) {}

  // The next field, or none when the previous field was the last one.
  std::optional<std::string_view> Next() {
    // A text that ends in '|' yields one more, empty field: "5|7|" gives "5", "7", "" and then
    // none. Unmarshal asks for thirteen fields at most, so it never meets the one after Marshal's
    // last bar.
    if (m_done) return std::nullopt;
    const std::size_t bar = m_rest.find('|');
    std::string_view field = m_rest.substr(0, bar);
    if (bar == std::string_view::npos) {
      m_done = true;
      m_rest = {};
    } else {
      m_rest.remove_prefix(bar + 1);
    }
    return field;
  }

 private:
  std::string_view m_rest;
  bool m_done = false;
};

}  // namespace

void CCmdItem::ClearArguments() {
  m_argument1 = CArg();
  m_argument2 = CArg();
}

std::string CCmdItem::Marshal() const {
  std::string text = std::to_string(m_recepient) + "|" + std::to_string(m_command) + "|";
  for (int index : m_index) text += std::to_string(index) + "|";
  for (const CArg* argument : {&m_argument1, &m_argument2})
    text += CArg::TypeToString(argument->GetType()) + "|" + argument->SaveToString() + "|";
  return text;
}

bool CCmdItem::Unmarshal(const std::string& text) {
  // Any other text first resets the whole record, the return address included, which the text does
  // not carry.
  if (text.empty()) return false;
  *this = CCmdItem();
  CFieldReader fields(text);
  try {
    std::optional<std::string_view> field = fields.Next();
    if (!field) return true;
    m_recepient = lexical::ToUInt32(*field);
    if (!(field = fields.Next())) return true;
    m_command = lexical::ToUInt32(*field);
    for (int& index : m_index) {
      if (!(field = fields.Next())) return true;
      index = lexical::ToInt32(*field);
    }
    for (CArg* argument : {&m_argument1, &m_argument2}) {
      if (!(field = fields.Next())) return true;
      argument->SetType(CArg::StringToType(std::string(*field)));
      if (!(field = fields.Next())) return true;
      argument->LoadFromString(std::string(*field));
    }
  } catch (const std::exception&) {
    return false;
  }
  return true;
}
