/*
 * Gives the text dialogs their common change handling, label check and layout. CDialogText turns
 * edits and the clear button into a call of UpdateControls, which the derived dialog defines, and
 * passes other senders to its base. LayOut must run before PlaceLine, which takes its space from
 * the caption bar and buttons as they already stand.
 */
#include "dialogs/TextDialog.h"

#include <algorithm>
#include <cstdio>

#include "app/App.h"
#include "dialogs/DialogLayout.h"
#include "ui/AreaButtonSoft.h"
#include "ui/AreaCaptionBar.h"
#include "ui/AreaEditField.h"
#include "ui/AreaLabel.h"

void CDialogText::OnChange(CArea2* sender) {
  if (!sender) return;
  if (sender == m_clear) {
    m_field->SetText("", false);
    UpdateControls();
  } else if (sender == m_field) {
    UpdateControls();
  } else {
    CDialogBase::OnChange(sender);
  }
}

namespace textdialog {

namespace {

int Right(const CArea2& area) { return area.GetLeft() + static_cast<int>(area.GetWidth()); }
int Width(const CArea2& area) { return static_cast<int>(area.GetWidth()); }
int Height(const CArea2& area) { return static_cast<int>(area.GetHeight()); }

}  // namespace

bool HasAnyOf(const std::string& text, const std::string& characters) {
  return text.find_first_of(characters) != std::string::npos;
}

// Walks the text character by character and stops at the first fault. The length is checked only
// afterwards, so a long label with a bad character is refused for the character; 64 bytes pass, 65
// do not.
std::string LabelFault(const std::string& text, const std::string& invalid) {
  for (std::size_t at = 0; at < text.size();) {
    const auto byte = static_cast<unsigned char>(text[at]);
    std::size_t length = 1;
    // Gathers the continuation bytes after a lead byte, so that é (C3 A9) is named whole and not
    // as half a character.
    while (byte >= 0xC0 && at + length < text.size() && (static_cast<unsigned char>(text[at + length]) & 0xC0) == 0x80)
      ++length;
    const bool printable_ascii = byte >= 32 && byte <= 126;
    if (!printable_ascii || invalid.find(static_cast<char>(byte)) != std::string::npos) {
      // A character that cannot be seen is named by its code.
      char code[16];
      std::snprintf(code, sizeof(code), "0x%02X", byte);
      // Space and control bytes are named by code, as is a byte of 0x80 or more standing alone: a
      // lone A9 is told as 0xA9.
      const bool visible = byte > 32 && byte != 127 && (byte < 0x80 || length > 1);
      return CApp::Translate("Character not allowed") + ": " + (visible ? text.substr(at, length) : std::string(code));
    }
    at += length;
  }
  if (text.size() > c_max_label_bytes)
    return CApp::Translate("Label too long") + " (max. " + std::to_string(c_max_label_bytes) + ")";
  return {};
}

void LayOut(const CArea2& dialog, CAreaCaptionBar& caption, CAreaEditField& field, CAreaButtonSoft& clear,
            CAreaButtonSoft& ok, CAreaButtonSoft& cancel) {
  // The steps build on each other: the field is centred above Cancel, the clear button takes its
  // top and side from the field, and the field's width then ends before the clear button.
  const int content = dialoglayout::PlaceCaption(dialog, caption);
  const auto button_height = static_cast<unsigned int>(std::max((Height(dialog) - 16) / 5, 0));
  cancel.SetHeight(button_height);
  ok.SetWidth(cancel.GetWidth());
  ok.SetHeight(button_height);
  dialoglayout::PlaceButtons(dialog, {&cancel, &ok}, dialoglayout::c_gap);
  field.SetTopLeft(CPoint(content, cancel.GetTop() / 2 - Height(field) / 2));
  const int side = Height(field);
  CRect rect;
  rect.Init(Width(dialog) - side - dialoglayout::c_gap, field.GetTop(), side, side);
  clear.SetRect(rect);
  field.SetWidth(static_cast<unsigned int>(std::max(clear.GetLeft() - field.GetLeft() - dialoglayout::c_gap, 0)));
}

void PlaceLine(CArea2& line, const CArea2& caption, const CArea2& ok, const CArea2& cancel) {
  const int left = Right(caption) + dialoglayout::c_gap;
  CRect rect;
  rect.Init(left, cancel.GetTop(), std::max(ok.GetLeft() - left - dialoglayout::c_gap, 0), Height(cancel));
  line.SetRect(rect);
}

void SetUpRefusalLine(CAreaLabel& line) {
  line.SetAlignment(ALIGNMENT_LEFT);
  line.SetColourFont(CColour8(255, 0, 0, 255));
  line.SetMultiline(true);
  line.SetFitBlock(true);
}

}  // namespace textdialog
