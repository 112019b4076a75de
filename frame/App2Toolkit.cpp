/*
 * Forwards the toolkit's service calls to the application, so that the toolkit depends on
 * interfaces alone. CAppToolkit answers through CApp's static functions and CApp2's sound output,
 * while CAppWindow works on the one CApp2 it was given, passing on drags and deleted areas and
 * reading modifier keys and held input. Nothing is cached here.
 */
#include "frame/App2Toolkit.h"

#include "app/App.h"
#include "app/AudioOutManager.h"
#include "frame/App2.h"

bool CAppToolkit::GetRetina() const { return CApp::GetRetina(); }

uint32_t CAppToolkit::GetMonitorWidth() const { return CApp::GetMonitorWidth(); }

uint32_t CAppToolkit::GetMonitorHeight() const { return CApp::GetMonitorHeight(); }

void CAppToolkit::Play(const std::string& name) {
  // Without a sound output the request is dropped silently, so callers need no check.
  if (CAudioOutManager* audio = CApp2::GetAdioOutManager()) audio->Play(name);
}

void CAppToolkit::Log(const std::string& source, const std::string& text, int level) { CApp::Log(source, text, level); }

std::string CAppToolkit::Translate(const std::string& text, bool upper) const { return CApp::Translate(text, upper); }

bool CAppToolkit::IsMacOs() const { return CApp::GetOperatingSystem() == OS_MACOS; }

std::string CAppToolkit::GetPathResourcesShared() const { return CApp::GetPathResourcesShared(); }

std::string CAppToolkit::GetPathResourcesSpecific() const { return CApp::GetPathResourcesSpecific(); }

void CAppWindow::OnDragStart(CArea2* area) { m_app.BeginDrag(area); }

void CAppWindow::OnAreaDestroyed(CArea2* area) { m_app.OnAreaDestroyed(area); }

void CAppWindow::OnPaintRect(const CRect& destination, const CRect* source, SDL_Texture* texture) {
  m_app.OnAreaPaintRect(destination, source, texture);
}

bool CAppWindow::GetShift() const { return m_app.i_shift; }

bool CAppWindow::GetCtrl() const { return m_app.i_ctrl; }

bool CAppWindow::HoldsInput() const { return m_app.HoldsInput(); }

void CAppWindow::OnTextureResized() { ++m_app.i_debug_counter; }

std::string CAppWindow::AppendDeviceForButton(const std::string& name) const {
  return CApp2::AppendDeviceForButton(name);
}

// Only raises a flag; the restart does not happen inside this call.
void CAppWindow::RestartScreenResolution() { m_app.i_restart_screen_resolution = true; }
