/*
 * Holds the shared lock and the list of living contexts, which each context joins when made and
 * leaves when destroyed.
 */
#include "app/Context.h"

#include <algorithm>

std::mutex& ContextMutex() {
  // Created on first use, so contexts made during static initialization find it ready.
  static std::mutex mutex;
  return mutex;
}

std::vector<CContext*>& CContext::Living() {
  static std::vector<CContext*> living;
  return living;
}

CContext::CContext() {
  std::lock_guard<std::mutex> guard(ContextMutex());
  Living().push_back(this);
}

CContext::~CContext() {
  std::lock_guard<std::mutex> guard(ContextMutex());
  std::vector<CContext*>& living = Living();
  living.erase(std::remove(living.begin(), living.end(), this), living.end());
}

bool CContext::Any() {
  std::lock_guard<std::mutex> guard(ContextMutex());
  return !Living().empty();
}
