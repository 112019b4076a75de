#pragma once
// How a widget reports to its owner: an owner pointer and a plain function that receives the owner
// first, the widget second and then the report's own arguments. A null owner or function switches
// the report off. The owner's function usually forwards to a member of the owner.
class CArea2;

template <typename Result, typename... Args>
class COwnerFunction {
 public:
  using TFunction = Result (*)(void*, CArea2*, Args...);

  void Set(void* owner, TFunction function) {
    m_owner = owner;
    m_function = function;
  }
  explicit operator bool() const { return m_owner && m_function; }
  // Only when registered (test with the bool conversion first).
  Result operator()(CArea2* widget, Args... args) const { return m_function(m_owner, widget, args...); }

 private:
  void* m_owner = nullptr;
  TFunction m_function = nullptr;
};
