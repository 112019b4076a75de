// Reads the user manufacturers of a personality folder with the program's own reader and writes
// what they hold, one line per manufacturer, model, mode, part, range and change-log entry, so
// that a journey can check what it made on screen. Usage: read_library PERSONALITIES_FOLDER
#include <cstdio>
#include <string>

#include "core/Attribute.h"
#include "core/RangeType.h"
#include "personality/PersChange.h"
#include "personality/PersManager.h"
#include "personality/PersManufacturer.h"
#include "personality/PersMode.h"
#include "personality/PersModel.h"
#include "personality/PersWheel.h"

namespace {

// The engine root the library's objects report to; nothing listens here.
class CQuietRoot : public CEnginePart {
 public:
  CQuietRoot() : CEnginePart(nullptr, rcp::Engine) {}
  void Receive(const CCmdItem&) override {}
  void Send(const CCmdMacro&) override {}
  void NotifyUpwards(const CCmdItem&) override {}
};

void PrintParts(const CPersSub& container, const char* indent) {
  for (unsigned int w = 0; w < container.GetCountWheel(); ++w) {
    const CPersWheel* wheel = container.GetItemWheel(w);
    std::printf("%spart %s ranges=%u slots=%u\n", indent, PartToString(wheel->GetPart()).c_str(),
                wheel->GetCountRange(), wheel->GetCountSlot());
    for (unsigned int r = 0; r < wheel->GetCountRange(); ++r) {
      const CDmxRange range = wheel->GetItemDmxRange(r);
      std::printf("%s  range %u %u-%u %s\n", indent, range.GetOffset(), range.GetMin(), range.GetMax(),
                  range_type::Name(range.GetType()).c_str());
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: read_library PERSONALITIES_FOLDER\n");
    return 2;
  }
  CQuietRoot root;
  CPersManager manager(&root);
  manager.SetPath(argv[1]);
  manager.LoadXml(true);
  for (unsigned int i = 0; i < manager.GetCount(); ++i) {
    CPersManufacturer* manufacturer = manager.GetItem(i);
    if (!manufacturer->GetUser()) continue;
    manufacturer->LoadBlocking();
    std::printf("manufacturer %s models=%u\n", manufacturer->GetLabel().c_str(), manufacturer->GetCount());
    for (unsigned int m = 0; m < manufacturer->GetCount(); ++m) {
      CPersModel* model = manufacturer->GetItem(m);
      std::printf(" model %s modes=%u subs=%u\n", model->GetLabel().c_str(), model->GetCount(),
                  model->GetCountSub(nullptr));
      PrintParts(*model, "  ");
      for (unsigned int d = 0; d < model->GetCount(); ++d) {
        CPersMode* mode = model->GetItem(d);
        std::printf("  mode %s channels=%u subs=%u\n", mode->GetLabel().c_str(), model->GetCountChannel(mode),
                    mode->GetCountSub());
        PrintParts(*mode, "   ");
        for (unsigned int s = 0; s < mode->GetCountSub(); ++s) PrintParts(*mode->GetItemSub(s), "    ");
      }
      for (unsigned int c = 0; c < model->GetCountChange(); ++c)
        std::printf("  change %s: %s\n", model->GetItemChange(c)->GetUserName().c_str(),
                    model->GetItemChange(c)->GetNotes().c_str());
    }
  }
  return 0;
}
