#pragma once
// A time of day built field by field, as the time tests write them.
#include "core/Time.h"

namespace support {

inline CTime MakeTime(THour h, TMinute m, TMinute s, unsigned short ms = 0) {
  CTime t;
  t.SetHour(h);
  t.SetMinute(m);
  t.SetSecond(s);
  t.SetMiliseconds(ms);
  return t;
}

}  // namespace support
