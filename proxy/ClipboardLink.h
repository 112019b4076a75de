#pragma once
// The clipboard's library sits above the proxy layer, yet the edition's proxy root creates the one
// clipboard and deletes it again. The clipboard library fills in these two functions and the frame
// hands them to the root; without them the root runs without a clipboard.
struct CClipboardLink {
  void (*create)() = nullptr;   // creates the clipboard and stores it in g_clipboard
  void (*destroy)() = nullptr;  // deletes it and sets g_clipboard back to null
};
