#pragma once
// Digits typed straight into the focused up/down control of the range and multiple-slot dialogs.
// Up to three digits build one number, each new digit shifting the number left; the fourth digit,
// a pause of a second or a move to another control starts a new number. Typed numbers stop at
// 255; a maximum built of two or more zeros reads as 255 too, so 0, 0 gives the widest range.
class CAreaUpDownSingle;

class CTypedDigits {
 public:
  // Every key press and release: the pause starts again.
  void Key() { m_pause = 0.0f; }
  // The frame's tick: after a pause of one second the next digit starts a new number.
  void Tick(float period);
  // The next digit starts a new number.
  void Restart() { m_count = 0; }
  // Stores the digit's number in the up/down without its change report.
  void Type(CAreaUpDownSingle& up_down, unsigned int digit, bool maximum);
  unsigned int GetCount() const { return m_count; }

 private:
  unsigned int m_count = 0;
  float m_pause = 0.0f;
};
