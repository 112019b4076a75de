/*
 * Opens fonts by label and size, keeps them open for reuse and counts the holds on them. GetFont
 * and HoldFont both go through Find, which looks among the open fonts first and then opens a file
 * from the list Load filled. A held font survives CloseUnheld until ReleaseFont has given every
 * hold back. Each closed handle raises a generation and enters a short log, from which
 * GetClosedSince tells keepers of cached work whose results to drop.
 */
#include "ui/FontManager.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <deque>

#include "core/AsciiCase.h"
#include "core/Files.h"
#include "core/SdlFile.h"
#include "core/SdlMutex.h"
#include "ui/ResourceFolders.h"
#include "ui/ToolkitServices.h"

namespace {

std::atomic<unsigned int> g_generation{0};

// The handles closed lately, each beside the generation its closing ended: what is kept per handle
// drops only what those drew. A few hundred: a keeper further behind drops everything.
constexpr std::size_t c_closed_kept = 256;
std::deque<std::pair<unsigned int, TTF_Font*>> g_closed;

// The mutex is never destroyed, so a font closed while the program exits can still lock it.
SDL_mutex* ClosedLock() {
  static SDL_mutex* const lock = SDL_CreateMutex();
  return lock;
}

// Cuts at the last dot only: "a.b.ttf" gives "a.b".
std::string LabelOf(const std::filesystem::path& path) {
  const std::string file = path.filename().string();
  const std::size_t dot = file.rfind('.');
  return dot == std::string::npos ? file : file.substr(0, dot);
}

}  // namespace

CFont::CFont(const std::filesystem::path& path, unsigned int size) : CFont(path, size, nullptr) {}

CFont::CFont(const std::filesystem::path& path, unsigned int size, std::shared_ptr<const std::string> bytes)
    : m_bytes(std::move(bytes)), m_path(path), m_label(LabelOf(path)), m_size(size) {
  const int points = static_cast<int>(std::min(size, 65535u));
  if (m_bytes && !m_bytes->empty() && m_bytes->size() <= static_cast<std::size_t>(INT_MAX)) {
    // SDL reads this memory in place and the open font goes on reading from it, so m_bytes must
    // live as long as the handle.
    SDL_RWops* source = SDL_RWFromConstMem(m_bytes->data(), static_cast<int>(m_bytes->size()));
    if (source) m_handle = TTF_OpenFontRW(source, 1, points);
    if (m_handle) return;
  }
  // The bytes were missing, unusable or refused: let go of them and open the file itself. If that
  // fails too, the handle stays null.
  m_bytes.reset();
  std::string reason;
  if (SDL_RWops* source = sdlfile::OpenRegular(path, reason)) m_handle = TTF_OpenFontRW(source, 1, points);
}

CFont::~CFont() {
  if (!m_handle) return;
  TTF_CloseFont(m_handle);
  CSdlMutexGuard guard(ClosedLock());
  // Number and entry are made under one lock, so the log's last entries match the latest
  // generations; GetClosedSince counts back from the end on that basis.
  g_closed.emplace_back(g_generation.fetch_add(1, std::memory_order_relaxed) + 1, m_handle);
  if (g_closed.size() > c_closed_kept) g_closed.pop_front();
}

unsigned int CFontManager::GetGeneration() { return g_generation.load(std::memory_order_relaxed); }

bool CFontManager::GetClosedSince(unsigned int& generation, std::vector<TTF_Font*>& closed) {
  closed.clear();
  CSdlMutexGuard guard(ClosedLock());
  const unsigned int now = g_generation.load(std::memory_order_relaxed);
  // A caller at 5 when the count is 8 missed 3 and gets the last three handles. Unsigned
  // subtraction stays right when the counter wraps. After 300 closings the 256 entries no longer
  // reach back: the result is false with an empty list, yet the caller's generation has moved on.
  const unsigned int missed = now - generation;
  generation = now;
  if (missed > g_closed.size()) return false;
  for (auto it = g_closed.end() - missed; it != g_closed.end(); ++it) closed.push_back(it->second);
  return true;
}

bool CFont::operator==(const CFont& other) const { return m_path == other.m_path && m_size == other.m_size; }

namespace {
CFontManager* g_instance = nullptr;
}  // namespace

CFontManager& CFontManager::Instance() {
  static CFontManager instance;
  // Runs once, after the instance is complete, so Alive returns null before the first Instance
  // call and again once the destructor has begun.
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
  // Fonts must be closed before TTF_Quit; left to the member's own destruction they would close
  // after it.
  m_fonts.clear();
  TTF_Quit();
}

void CFontManager::Load() { Load(std::filesystem::path(toolkit::GetPathResourcesShared()) / "fonts"); }

void CFontManager::Load(const std::filesystem::path& folder) {
  m_available.clear();
  m_line_skips.clear();
  // The order of the patterns decides between files of the same label, as IndexOf takes the first
  // match: a .fon wins over a .ttf. Fonts already open are left alone.
  for (const char* pattern : {"*.fon", "*.ttf", "*.otf"}) {
    const auto files = ui_detail::SortedListing(folder, pattern, true);
    m_available.insert(m_available.end(), files.begin(), files.end());
  }
}

CFontManager::TOpen* CFontManager::FindOpen(const std::string& name, unsigned int size) {
  for (TOpen& open : m_fonts) {
    if (open.font->GetSize() == size && EqualsIgnoringCase(open.font->GetLabel(), name)) return &open;
  }
  return nullptr;
}

CFontManager::TOpen* CFontManager::Find(const std::string& name, unsigned int size) {
  if (TOpen* open = FindOpen(name, size)) return open;
  const int index = IndexOf(name);
  if (index < 0) return nullptr;
  const std::filesystem::path& path = m_available[static_cast<size_t>(index)];
  // A font that failed to open is kept as well, so asking again returns its null handle without
  // another try. The running number is what CloseUnheld compares with since.
  m_fonts.push_back(TOpen{std::make_unique<CFont>(path, size, BytesOf(path)), 0, m_count_opened++});
  return &m_fonts.back();
}

std::shared_ptr<const std::string> CFontManager::BytesOf(const std::filesystem::path& path) {
  // The map does not keep the bytes alive, the fonts do: two sizes of one file share a copy, which
  // goes with the last of them.
  if (auto kept = m_files[path].lock()) return kept;
  // A font file is a few hundred KiB; anything far larger is left to be read from the disk.
  std::string bytes;
  if (!files::ReadAll(path, bytes, 64u << 20)) return nullptr;
  auto shared = std::make_shared<const std::string>(std::move(bytes));
  m_files[path] = shared;
  return shared;
}

TTF_Font* CFontManager::GetFont(const std::string& name, unsigned int size) {
  const TOpen* open = Find(name, size);
  return open ? open->font->GetHandle() : nullptr;
}

TTF_Font* CFontManager::HoldFont(const std::string& name, unsigned int size) {
  TOpen* open = Find(name, size);
  if (!open || !open->font->GetHandle()) return nullptr;
  // Only this count protects a handle from CloseUnheld; one from GetFont has no such claim.
  ++open->holds;
  return open->font->GetHandle();
}

void CFontManager::ReleaseFont(TTF_Font* font) {
  if (!font) return;
  for (TOpen& open : m_fonts) {
    if (open.font->GetHandle() != font) continue;
    // Dropping the last hold closes nothing; the font stays open for reuse until CloseUnheld.
    if (open.holds > 0) --open.holds;
    return;
  }
}

unsigned int CFontManager::CloseUnheld(unsigned long since) {
  // With since = 5, fonts numbered 5 and up go if unheld, while number 4 stays either way.
  const auto closing = [since](const TOpen& open) { return open.opened >= since && open.holds == 0; };
  const auto closed = static_cast<unsigned int>(std::count_if(m_fonts.begin(), m_fonts.end(), closing));
  m_fonts.erase(std::remove_if(m_fonts.begin(), m_fonts.end(), closing), m_fonts.end());
  return closed;
}

unsigned int CFontManager::GetLineSkip(const std::string& name, unsigned int size) {
  // Asked for again and again by every caption's fitting: the sizes met so far first.
  for (const TLineSkip& known : m_line_skips) {
    if (known.size == size && EqualsIgnoringCase(known.label, name)) return known.skip;
  }
  // Clamped before the cast, as a negative skip would become a huge unsigned one.
  const auto skip_of = [](TTF_Font* font) { return static_cast<unsigned int>(std::max(TTF_FontLineSkip(font), 0)); };
  unsigned int skip = 0;
  if (const TOpen* open = FindOpen(name, size)) {
    if (!open->font->GetHandle()) return 0;
    skip = skip_of(open->font->GetHandle());
  } else {
    const int index = IndexOf(name);
    if (index < 0) return 0;
    // Never handed out, so closing it changes no generation.
    std::string reason;
    SDL_RWops* source = sdlfile::OpenRegular(m_available[static_cast<size_t>(index)], reason);
    TTF_Font* font = source ? TTF_OpenFontRW(source, 1, static_cast<int>(std::min(size, 65535u))) : nullptr;
    // Failures return without being remembered, so the next call tries again.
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
  // Compares labels without extension or case; callers take a negative result as unknown.
  for (size_t i = 0; i < m_available.size(); ++i) {
    if (EqualsIgnoringCase(LabelOf(m_available[i]), name)) return static_cast<int>(i);
  }
  return -1;
}
