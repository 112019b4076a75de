// The real program with one model's editor open, for bench/idle_cpu.sh. It runs the program's own
// loop and, once the factory manufacturer of BRAKFELD_BENCH_MODEL ("MANUFACTURER/MODEL") is read
// and its mirror has had a few seconds to fill, selects the model and opens its editor as Edit
// does. Without the variable it is the program with the library browser alone.
//
//   cmake --build build --target bench_idle_editor
//   export BRAKFELD_BENCH_MODEL="Astera/FP3 Hyperion Tube"
//   xvfb-run -a -s "-screen 0 1024x768x24" bash bench/idle_cpu.sh build/bench_idle_editor 20 15
#include <curl/curl.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/ProgramVersion.h"
#include "frame/App2.h"
#include "frame/ProgramParts.h"
#include "personality/PersManufacturer.h"
#include "proxy/PrxPersManager.h"
#include "proxy/PrxPersManufacturer.h"
#include "proxy/PrxSelectionPersModel.h"
#include "proxy/ProxyBuilder.h"
#include "screens/AreaMain.h"

int main(int argc, char** argv) {
  curl_global_init(CURL_GLOBAL_DEFAULT);
  int status = 0;
  {
    CApp2 app(ProgramVersion(), argc, argv, std::string(), ProgramParts());
    const char* wanted = std::getenv("BRAKFELD_BENCH_MODEL");
    const std::string name = wanted ? wanted : "";
    const size_t slash = name.find('/');
    bool open = slash == std::string::npos;
    CPrxPersManufacturer* manufacturer = nullptr;
    int frames_loaded = 0;
    if (!app.GetQuit()) app.PrepareLoop();
    while (!app.GetQuit() && app.Frame()) {
      if (open) continue;
      CProxyBuilder* proxy = CApp2::GetProxy();
      if (!proxy) continue;
      if (!manufacturer) {
        manufacturer = proxy->GetPersonalityManager()->GetItemFactory(name.substr(0, slash));
        if (manufacturer) manufacturer->Load();
        continue;
      }
      // 100 frames (4 s) after the file is read: the mirror is filled by then.
      if (manufacturer->GetState() != c_manufacturer_loaded || ++frames_loaded < 100) continue;
      CPrxPersModel* model = manufacturer->GetItemFirst(name.substr(slash + 1));
      auto* main = dynamic_cast<CAreaMain*>(app.GetRootArea());
      if (!model || !main) continue;
      // Chosen as the library browser chooses it: its manufacturer first.
      proxy->GetSelectionUserManufacturer()->Set(manufacturer, false);
      proxy->GetSelectionUserModel()->Set(model, false);
      main->AddView(VIEW_MODEL);
      std::fprintf(stderr, "bench: editor of \"%s\" opened\n", name.c_str());
      open = true;
    }
    status = app.GetExitStatus();
  }
  curl_global_cleanup();
  return status;
}
