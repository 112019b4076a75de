#pragma once
// The proxy root of the personality editions, with their top mirrors.
#include "proxy/Proxy.h"
#include "proxy/PrxOptions.h"

// Still missing: the mirrors of the personality library, the colour libraries and the gobo libraries.
class CProxyPersonality : public CProxy {
 public:
  explicit CProxyPersonality(CEngineLink* engine) : CProxy(engine), m_options(new CPrxOptions(this)) {}
  ~CProxyPersonality() override {
    delete m_options;
    m_options = nullptr;
  }

  CPrxOptions* GetOptions() const { return m_options; }

 private:
  CPrxOptions* m_options;
};
