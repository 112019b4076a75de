#pragma once
// How a widget reports to its owner: a function that receives the widget first and then the
// report's own arguments, usually a lambda capturing the owner and calling one of its members.
// An empty function switches the report off.
#include <functional>
#include <utility>

class CArea2;

template <typename Result, typename... Args>
class CCallbackOf {
 public:
  using TFunction = std::function<Result(CArea2* widget, Args...)>;

  void Set(TFunction function) { m_function = std::move(function); }
  bool IsSet() const { return static_cast<bool>(m_function); }
  // The widget calls this last: the owner may delete it, so nothing of the widget may be touched
  // after the call returns. The call runs on a copy, so the function and what it captured outlive a
  // widget deleted inside it. Without a function nothing is called and the result is Result().
  Result Call(CArea2* widget, Args... args) const {
    if (!m_function) return Result();
    const TFunction function = m_function;
    return function(widget, std::forward<Args>(args)...);
  }

 private:
  TFunction m_function;
};

// The plain report: the widget only.
using CCallback = CCallbackOf<void>;
