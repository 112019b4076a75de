#pragma once
// How a widget reports to its owner: an owner pointer and a plain function that receives the owner
// first, the widget second and then the report's own arguments. A null owner switches the report
// off. The owner's function usually forwards to a member of the owner.
class CArea2;

template <typename Result, typename... Args>
class COwnerFunctionOf {
 public:
  using TFunction = Result (*)(void* owner, CArea2* widget, Args...);

  void Set(void* owner, TFunction function) {
    m_owner = owner;
    m_function = function;
  }
  bool IsSet() const { return m_owner && m_function; }
  // The widget calls this last: the owner may delete it, so nothing of the widget may be touched
  // after the call returns. Without a function nothing is called and the result is Result().
  Result Call(CArea2* widget, Args... args) const {
    if (!IsSet()) return Result();
    return m_function(m_owner, widget, args...);
  }

 private:
  void* m_owner = nullptr;
  TFunction m_function = nullptr;
};

// The plain report: owner and widget only.
using COwnerFunction = COwnerFunctionOf<void>;
