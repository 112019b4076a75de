#include "frame/App2Toolkit.h"

#include "app/App.h"
#include "app/AudioOutManager.h"
#include "frame/App2.h"

bool CAppToolkit::GetRetina() const { return CApp::GetRetina(); }

uint32_t CAppToolkit::GetMonitorWidth() const { return CApp::GetMonitorWidth(); }

uint32_t CAppToolkit::GetMonitorHeight() const { return CApp::GetMonitorHeight(); }

void CAppToolkit::Play(const std::string& name) {
  if (CAudioOutManager* audio = CApp2::GetAdioOutManager()) audio->Play(name);
}

void CAppToolkit::Log(const std::string& source, const std::string& text, int level) { CApp::Log(source, text, level); }

std::string CAppToolkit::Translate(const std::string& text, bool upper) const { return CApp::Translate(text, upper); }

bool CAppToolkit::IsMacOs() const { return CApp::GetOperatingSystem() == OS_MACOS; }

std::string CAppToolkit::GetPathResourcesShared() const { return CApp::GetPathResourcesShared(); }

std::string CAppToolkit::GetPathResourcesSpecific() const { return CApp::GetPathResourcesSpecific(); }

void CAppWindow::OnDragStart(CArea2* area) { CApp2::DragStart(area); }

void CAppWindow::OnAreaDestroyed(CArea2* area) { CApp2::OnAreaDestroyed(area); }

void CAppWindow::OnPaintRect(const CRect& destination, const CRect* source, SDL_Texture* texture) {
  CApp2::OnAreaPaintRect(destination, source, texture);
}

bool CAppWindow::GetShift() const { return CApp2::GetShift(); }

bool CAppWindow::GetCtrl() const { return CApp2::GetCtrl(); }
