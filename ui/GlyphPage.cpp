/*
 * Turns folders of picture files into pages of named glyphs and finds both by name. LoadFile cuts
 * the label from the file name and groups files with matching labels under one glyph, whose
 * pictures are read when a frame is first asked for. Lookups walk the lists in loading order, so
 * the first match wins. GenerateBuffered keeps each scaled picture it makes until FlushBuffer.
 */
#include "ui/GlyphPage.h"

#include <algorithm>

#include "core/AsciiCase.h"
#include "ui/ResourceFolders.h"
#include "ui/ToolkitServices.h"

namespace {

std::string PageLabelOf(const std::filesystem::path& file) {
  std::string label = file.filename().string();
  label = label.substr(0, label.rfind('.'));
  // The last '-' is cut whatever follows it: arrow-left-16.png gives "arrow-left", but
  // arrow-left.png gives "arrow". Without a '.' or '-' rfind returns npos and substr keeps the
  // whole string.
  return label.substr(0, label.rfind('-'));
}

bool Matches(const std::string& label, std::string name) {
  if (EqualsIgnoringCase(label, name)) return true;
  // The name is changed, not the label: "corner caption" finds a label "corner_caption", but not
  // the other way round.
  std::transform(name.begin(), name.end(), name.begin(), SpaceToUnderscore);
  return EqualsIgnoringCase(label, name);
}

std::string FolderName(const std::filesystem::path& folder) {
  // A path ending in a separator has no file name, so "glyphs/display/" goes through its parent
  // path to yield "display".
  return (folder.has_filename() ? folder : folder.parent_path()).filename().string();
}

}  // namespace

char UnderscoreToSpace(char c) { return c == '_' ? ' ' : c; }

char SpaceToUnderscore(char c) { return c == ' ' ? '_' : c; }

CGlyphPage::CGlyphPage(const std::filesystem::path& folder) : m_path(folder) {}

void CGlyphPage::Load() {
  for (const auto& file : ui_detail::SortedListing(m_path, "*.*", true)) LoadFile(file);
}

void CGlyphPage::LoadFile(const std::filesystem::path& file) {
  if (!file.has_filename()) {
    toolkit::Log("GlyphPage", "Error loading " + file.string(), 1);
    return;
  }
  const std::string label = PageLabelOf(file);
  CGlyph* glyph = GetItem(label);
  if (!glyph) {
    // Each glyph has its own heap allocation, so the pointers in m_list stay valid when m_owned
    // grows.
    m_owned.push_back(std::make_unique<CGlyph>());
    glyph = m_owned.back().get();
    glyph->SetLabel(label);
  }
  glyph->Add(file);
  m_list.push_back(glyph);
}

CGlyph* CGlyphPage::GetItem(unsigned int index) const { return index < m_list.size() ? m_list[index] : nullptr; }

CGlyph* CGlyphPage::GetItem(const std::string& name) const {
  for (CGlyph* glyph : m_list) {
    if (Matches(glyph->GetLabel(), name)) return glyph;
  }
  return nullptr;
}

bool CGlyphPage::Get(COrlamoImage& target, const std::string& name, unsigned int size) const {
  CGlyph* glyph = GetItem(name);
  if (!glyph) return false;
  glyph->Get(target, size);
  return true;
}

bool CGlyphPage::Get(const COrlamoImage** frame, const std::string& name, unsigned int size) const {
  CGlyph* glyph = GetItem(name);
  if (!glyph) return false;
  *frame = glyph->Get(size);
  return true;
}

std::string CGlyphPage::GetLabel() const { return FolderName(m_path); }

bool CGlyphPage::GenerateBuffered(COrlamoImage& target, const std::string& name, unsigned int width,
                                  unsigned int height, const CColour8& colour, unsigned int glyph_size) {
  const COrlamoImage* same_size = nullptr;
  for (const CBufferedGlyph& entry : m_buffered) {
    // The name is compared exactly here, unlike in GetItem, so "Play" and "play" get entries of
    // their own.
    if (entry.name != name || entry.image.GetWidth() != width || entry.image.GetHeight() != height) continue;
    if (entry.colour == colour) {
      target = entry.image;
      return true;
    }
    same_size = &entry.image;
  }
  COrlamoImage work;
  if (same_size) {
    // Copied before the push_back below, which may move the entries and leave same_size dangling.
    work = *same_size;
  } else {
    CGlyph* glyph = GetItem(name);
    if (!glyph) return false;
    work.Resize(width, height, true);
    if (const COrlamoImage* frame = glyph->Get(glyph_size)) work.StretchDraw(*frame, true);
  }
  if (!(colour == CColour8(0u))) work.Fill(colour, true);
  m_buffered.push_back(CBufferedGlyph{work, name, colour});
  target = work;
  return true;
}

CGlyphPage* CGlyphPageList::GetItem(const std::string& name) const {
  for (const auto& page : m_pages) {
    if (EqualsIgnoringCase(page->GetLabel(), name)) return page.get();
  }
  return nullptr;
}

CGlyphPage* CGlyphPageList::GetItem(unsigned int index) const {
  return index < m_pages.size() ? m_pages[index].get() : nullptr;
}

void CGlyphPageList::Load(const std::filesystem::path& folder) {
  m_pages.push_back(std::make_unique<CGlyphPage>(folder));
  m_pages.back()->Load();
}

void CGlyphPageList::LoadSubFolders(const std::filesystem::path& folder, const std::string& source) {
  for (const auto& sub : ui_detail::SubFolders(folder)) {
    // Pages from earlier calls count too; of sub-folders "Icons" and "icons" the first in the
    // listing is loaded.
    if (GetItem(FolderName(sub))) {
      toolkit::Log(source, "Skipping \"" + sub.string() + "\": a page of that name is loaded", 1);
      continue;
    }
    Load(sub);
  }
}

void CGlyphPageList::PrintLog(const std::string& source) const {
  toolkit::Log(source, std::to_string(m_pages.size()) + " glyph pages loaded:", 1);
  for (const auto& page : m_pages) {
    // The count is of files listed; their pictures need not have been read yet.
    toolkit::Log(source,
              "Page \"" + page->GetLabel() + "\" loaded " + std::to_string(page->GetCount()) + " images from " +
                  page->GetPath().string(),
              1);
  }
}
