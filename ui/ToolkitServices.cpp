/*
 * Merges the service pointers of the living scopes into one process-wide set and forwards the
 * toolkit's calls to it. A scope's constructor and destructor change the list and then rebuild the
 * set through Combine; the functions in the toolkit namespace read that set alone and test the
 * pointer before each call. Nothing here owns a service object, so it must outlive the scope that
 * lists it.
 */
#include "ui/ToolkitServices.h"

#include <algorithm>
#include <vector>

namespace {

// The living scopes, oldest first, and what they give together; the toolkit runs on one thread.
std::vector<const CToolkitScope*> g_scopes;
// Written only by Combine, so it matches the list whenever a constructor or destructor of a scope
// has finished.
CToolkitServices g_installed;

// Starts from all null, so no pointer of an ended scope lingers, then lets later scopes overwrite
// earlier ones. If A gives log and sounds and B gives only log, the result is B's log with A's
// sounds; when B ends, A's log returns.
void Combine() {
  g_installed = CToolkitServices{};
  for (const CToolkitScope* scope : g_scopes) {
    const CToolkitServices& s = scope->GetServices();
    if (s.display) g_installed.display = s.display;
    if (s.sounds) g_installed.sounds = s.sounds;
    if (s.log) g_installed.log = s.log;
    if (s.translator) g_installed.translator = s.translator;
    if (s.platform) g_installed.platform = s.platform;
    if (s.window) g_installed.window = s.window;
  }
}

}  // namespace

CToolkitScope::CToolkitScope(const CToolkitServices& services) : m_services(services) {
  g_scopes.push_back(this);
  Combine();
}

CToolkitScope::~CToolkitScope() {
  // Removes by address, since this scope need not be the last one. The erase must precede Combine,
  // which would otherwise install this scope's pointers again.
  g_scopes.erase(std::remove(g_scopes.begin(), g_scopes.end(), this), g_scopes.end());
  Combine();
}

namespace toolkit {

// Refers to the live set: a reference kept by the caller shows later scope changes.
const CToolkitServices& Installed() { return g_installed; }

bool GetRetina() { return g_installed.display && g_installed.display->GetRetina(); }

uint32_t GetMonitorWidth() { return g_installed.display ? g_installed.display->GetMonitorWidth() : 0; }

uint32_t GetMonitorHeight() { return g_installed.display ? g_installed.display->GetMonitorHeight() : 0; }

void Play(const std::string& name) {
  if (g_installed.sounds) g_installed.sounds->Play(name);
}

void Log(const std::string& source, const std::string& text, int level) {
  if (g_installed.log) g_installed.log->Log(source, text, level);
}

std::string Translate(const std::string& text, bool upper) {
  return g_installed.translator ? g_installed.translator->Translate(text, upper) : text;
}

bool IsMacOs() { return g_installed.platform && g_installed.platform->IsMacOs(); }

std::string GetPathResourcesShared() {
  return g_installed.platform ? g_installed.platform->GetPathResourcesShared() : std::string();
}

std::string GetPathResourcesSpecific() {
  return g_installed.platform ? g_installed.platform->GetPathResourcesSpecific() : std::string();
}

void OnDragStart(CArea2* area) {
  if (g_installed.window) g_installed.window->OnDragStart(area);
}

void OnAreaDestroyed(CArea2* area) {
  if (g_installed.window) g_installed.window->OnAreaDestroyed(area);
}

bool HasWindow() { return g_installed.window != nullptr; }

void OnPaintRect(const CRect& destination, const CRect* source, SDL_Texture* texture) {
  if (g_installed.window) g_installed.window->OnPaintRect(destination, source, texture);
}

bool GetShift() { return g_installed.window && g_installed.window->GetShift(); }

bool GetCtrl() { return g_installed.window && g_installed.window->GetCtrl(); }

bool HoldsInput() { return g_installed.window && g_installed.window->HoldsInput(); }

void OnTextureResized() {
  if (g_installed.window) g_installed.window->OnTextureResized();
}

std::string AppendDeviceForButton(const std::string& name) {
  return g_installed.window ? g_installed.window->AppendDeviceForButton(name) : name;
}

void RestartScreenResolution() {
  if (g_installed.window) g_installed.window->RestartScreenResolution();
}

}  // namespace toolkit
