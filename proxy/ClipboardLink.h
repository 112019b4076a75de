#pragma once
// The clipboard's library sits above the proxy layer, yet the edition's proxy root creates the one
// clipboard, holds it for the screens and deletes it again. The clipboard library fills in these two
// functions and the frame hands them to the root; without them the root runs without a clipboard.
class CPrxClipboard;

struct CClipboardLink {
  CPrxClipboard* (*create)() = nullptr;
  void (*destroy)(CPrxClipboard* clipboard) = nullptr;
};
