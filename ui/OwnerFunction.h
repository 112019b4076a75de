#pragma once
// How a widget reports to its owner: an owner pointer and a plain function that receives the owner
// and the widget. A null owner switches the report off.
class CArea2;

class COwnerFunction {
 public:
  using TFunction = void (*)(void* owner, CArea2* widget);

  void Set(void* owner, TFunction function) {
    m_owner = owner;
    m_function = function;
  }
  bool IsSet() const { return m_owner && m_function; }
  // The widget calls this last: the owner may delete it, so nothing of the widget may be touched
  // after the call returns.
  void Call(CArea2* widget) const {
    if (IsSet()) m_function(m_owner, widget);
  }

 private:
  void* m_owner = nullptr;
  TFunction m_function = nullptr;
};
