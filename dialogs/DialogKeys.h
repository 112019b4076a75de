#pragma once
// The keys that stand for a dialog's buttons: Return for the confirming button, Escape for cancel.
// Key down presses the button and key up releases it, so the button's click (with its enabled
// test) runs on release. A hidden button still clicks.
class CAreaButton;

namespace dialogkeys {

// Presses (down) or releases the button the key stands for; true when the key stands for a button
// the dialog has, which marks it handled. A null button leaves its key to others.
bool PressButtonForKey(int key, bool down, CAreaButton* confirm, CAreaButton* cancel);

}  // namespace dialogkeys
