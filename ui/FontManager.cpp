#include "ui/FontManager.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <atomic>

#include "core/AsciiCase.h"
#include "ui/ResourceFolders.h"
#include "ui/ToolkitServices.h"

namespace {

std::atomic<unsigned int> g_generation{0};

std::string LabelOf(const std::filesystem::path& path) {
  const std::string file = path.filename().string();
  const std::size_t dot = file.rfind('.');
  return dot == std::string::npos ? file : file.substr(0, dot);
}

}  // namespace

CFont::CFont(const std::filesystem::path& path, unsigned int size) : m_path(path), m_label(LabelOf(path)), m_size(size) {
  m_handle = TTF_OpenFont(path.string().c_str(), static_cast<int>(std::min(size, 65535u)));
}

CFont::~CFont() {
  if (!m_handle) return;
  TTF_CloseFont(m_handle);
  g_generation.fetch_add(1, std::memory_order_relaxed);
}

unsigned int CFontManager::GetGeneration() { return g_generation.load(std::memory_order_relaxed); }

bool CFont::operator==(const CFont& other) const { return m_path == other.m_path && m_size == other.m_size; }

namespace {
CFontManager* g_instance = nullptr;
}  // namespace

CFontManager& CFontManager::Instance() {
  static CFontManager instance;
  static const bool noted = (g_instance = &instance, true);
  (void)noted;
  return instance;
}

CFontManager* CFontManager::Alive() { return g_instance; }

CFontManager::CFontManager() {
  if (TTF_Init() != 0) toolkit::Log("Font", std::string("TTF_Init failed: ") + TTF_GetError(), 1);
}

CFontManager::~CFontManager() {
  if (g_instance == this) g_instance = nullptr;
  for (const TOpen& open : m_fonts) delete open.font;
  m_fonts.clear();
  TTF_Quit();
}

void CFontManager::Load() { Load(std::filesystem::path(toolkit::GetPathResourcesShared()) / "fonts"); }

void CFontManager::Load(const std::filesystem::path& folder) {
  m_available.clear();
  m_line_skips.clear();
  for (const char* pattern : {"*.fon", "*.ttf", "*.otf"}) {
    const auto files = ui_detail::SortedListing(folder, pattern, true);
    m_available.insert(m_available.end(), files.begin(), files.end());
  }
}

CFontManager::TOpen* CFontManager::Find(const std::string& name, unsigned int size) {
  for (TOpen& open : m_fonts) {
    if (open.font->GetSize() == size && EqualsIgnoringCase(open.font->GetLabel(), name)) return &open;
  }
  const int index = IndexOf(name);
  if (index < 0) return nullptr;
  m_fonts.push_back(TOpen{new CFont(m_available[static_cast<size_t>(index)], size), 0, m_count_opened++});
  return &m_fonts.back();
}

TTF_Font* CFontManager::GetFont(const std::string& name, unsigned int size) {
  const TOpen* open = Find(name, size);
  return open ? open->font->GetHandle() : nullptr;
}

TTF_Font* CFontManager::HoldFont(const std::string& name, unsigned int size) {
  TOpen* open = Find(name, size);
  if (!open || !open->font->GetHandle()) return nullptr;
  ++open->holds;
  return open->font->GetHandle();
}

void CFontManager::ReleaseFont(TTF_Font* font) {
  if (!font) return;
  for (TOpen& open : m_fonts) {
    if (open.font->GetHandle() != font) continue;
    if (open.holds > 0) --open.holds;
    return;
  }
}

unsigned int CFontManager::CloseUnheld(unsigned long since) {
  const auto closing = [since](const TOpen& open) { return open.opened >= since && open.holds == 0; };
  unsigned int closed = 0;
  for (const TOpen& open : m_fonts) {
    if (!closing(open)) continue;
    delete open.font;
    ++closed;
  }
  m_fonts.erase(std::remove_if(m_fonts.begin(), m_fonts.end(), closing), m_fonts.end());
  return closed;
}

unsigned int CFontManager::GetLineSkip(const std::string& name, unsigned int size) {
  // Asked for again and again by every caption's fitting: the sizes met so far first.
  for (const TLineSkip& known : m_line_skips) {
    if (known.size == size && EqualsIgnoringCase(known.label, name)) return known.skip;
  }
  const auto skip_of = [](TTF_Font* font) { return static_cast<unsigned int>(std::max(TTF_FontLineSkip(font), 0)); };
  unsigned int skip = 0;
  const CFont* open = nullptr;
  for (const TOpen& candidate : m_fonts) {
    if (candidate.font->GetSize() != size || !EqualsIgnoringCase(candidate.font->GetLabel(), name)) continue;
    open = candidate.font;
    break;
  }
  if (open) {
    if (!open->GetHandle()) return 0;
    skip = skip_of(open->GetHandle());
  } else {
    const int index = IndexOf(name);
    if (index < 0) return 0;
    // Never handed out, so closing it changes no generation.
    TTF_Font* font = TTF_OpenFont(m_available[static_cast<size_t>(index)].string().c_str(),
                                  static_cast<int>(std::min(size, 65535u)));
    if (!font) return 0;
    skip = skip_of(font);
    TTF_CloseFont(font);
  }
  m_line_skips.push_back(TLineSkip{name, size, skip});
  return skip;
}

std::string CFontManager::GetItemAvailable(unsigned int index) const {
  return index < m_available.size() ? m_available[index].filename().string() : std::string();
}

int CFontManager::IndexOf(const std::string& name) const {
  for (size_t i = 0; i < m_available.size(); ++i) {
    if (EqualsIgnoringCase(LabelOf(m_available[i]), name)) return static_cast<int>(i);
  }
  return -1;
}
