#include "frame/App2Toolkit.h"

#include "app/App.h"
#include "app/AudioOutManager.h"

bool CAppToolkit::GetRetina() const { return CApp::GetRetina(); }

uint32_t CAppToolkit::GetMonitorWidth() const { return CApp::i_monitor_width; }

uint32_t CAppToolkit::GetMonitorHeight() const { return CApp::i_monitor_height; }

void CAppToolkit::Play(const std::string& name) {
  if (g_audio_man) g_audio_man->Play(name);
}

void CAppToolkit::Log(const std::string& source, const std::string& text, int level) { CApp::Log(source, text, level); }

std::string CAppToolkit::Translate(const std::string& text, bool upper) const { return CApp::Translate(text, upper); }

bool CAppToolkit::IsMacOs() const { return CApp::GetOperatingSystem() == OS_MACOS; }

std::string CAppToolkit::GetPathResourcesShared() const { return CApp::GetPathResourcesShared(); }

std::string CAppToolkit::GetPathResourcesSpecific() const { return CApp::GetPathResourcesSpecific(); }
