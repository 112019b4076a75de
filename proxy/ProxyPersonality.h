#pragma once
// The proxy root of the personality editions, with their four top mirrors: the personality
// library, the colour libraries, the interface's own gobo catalogue and the options.
#include "proxy/Proxy.h"
#include "proxy/PrxColourManager.h"
#include "proxy/PrxGoboManager.h"
#include "proxy/PrxOptions.h"
#include "proxy/PrxPersManager.h"

class CProxyPersonality : public CProxy {
 public:
  explicit CProxyPersonality(CEngineLink* engine);
  // Deletes the options, the personality library, the colour libraries and the gobo catalogue.
  ~CProxyPersonality() override;
  // It owns its mirrors: a copy would delete them a second time.
  CProxyPersonality(const CProxyPersonality&) = delete;
  CProxyPersonality& operator=(const CProxyPersonality&) = delete;

  CPrxPersManager* GetPersonalityManager() const { return m_personality_manager; }
  void OnHistoryMoved(const CCmdMacro& sent) override;
  void OnNotCarried(const CCmdMacro& sent, std::size_t from) override;
  // Also tells, before it computes ahead, the models whose content has come for a screen.
  void SendQueued() override;
  // Tells the models whose content was on its way whether it has come.
  void OnFrameDrained() override;
  bool WarmUp(std::chrono::steady_clock::time_point deadline) override;
  CPrxColourManager* GetColourManager() const { return m_colour_manager; }
  CPrxGoboManager* GetGoboManager() const { return m_gobo_manager; }
  CPrxOptions* GetOptions() const { return m_options; }

 private:
  CPrxPersManager* m_personality_manager;
  CPrxColourManager* m_colour_manager;
  CPrxGoboManager* m_gobo_manager;
  CPrxOptions* m_options;
};
