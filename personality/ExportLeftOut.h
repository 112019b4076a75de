#pragma once
// What the sibling application's export left out of a file it wrote: the models and modes that hold
// subs, which its format cannot hold, and the parts that lost a channel they claim to another part
// of the same profile (its format names one function per channel). The engine names each in the
// log; the screens are told the three counts, as the text ToText writes, in the export's answer.
#include <charconv>
#include <string>
#include <string_view>
#include <vector>

struct CExportLeftOut {
  // Models left out whole: subs of their own, or subs in every mode.
  unsigned int models = 0;
  // Modes left out of a model that is written.
  unsigned int modes = 0;
  // A part counts once for every profile (mode, or model without modes) it lost a channel in.
  unsigned int parts = 0;
  // One sentence for each thing counted, for the log; not carried to the screens.
  std::vector<std::string> named;

  bool IsEmpty() const { return models == 0 && modes == 0 && parts == 0; }

  // The three counts as decimals separated by spaces ("models modes parts").
  std::string ToText() const {
    return std::to_string(models) + ' ' + std::to_string(modes) + ' ' + std::to_string(parts);
  }
  // The counts of a text ToText wrote; every count another text lacks (the empty one) is 0.
  static CExportLeftOut FromText(std::string_view text) {
    CExportLeftOut counts;
    unsigned int* const fields[] = {&counts.models, &counts.modes, &counts.parts};
    const char* at = text.data();
    const char* const end = text.data() + text.size();
    for (unsigned int* field : fields) {
      while (at != end && *at == ' ') ++at;
      unsigned int value = 0;
      const auto [next, error] = std::from_chars(at, end, value);
      if (error != std::errc()) break;
      *field = value;
      at = next;
    }
    return counts;
  }
};
