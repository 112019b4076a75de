// Device kinds and the suffixes of pictures kept in several resolutions.
#include <filesystem>

#include "core/AsciiCase.h"
#include "frame/App2.h"

// Turns device kinds into text and back, and picks the suffix of a picture's file name. Both
// conversions share one table: the parser asks the name function about each value in turn, so a
// kind added to the switch below DEVICE_UNKNOWN is parsed too. The suffix functions read the
// running application's kind at each call.
std::string CApp2::iDeviceToString(TiDevice device) {
  switch (device) {
    case DEVICE_IPHONE3: return "iPhone3";
    case DEVICE_IPHONE4: return "iPhone4";
    case DEVICE_IPHONE5: return "iPhone5";
    case DEVICE_IPHONE6: return "iPhone6";
    case DEVICE_IPHONE6PLUS: return "iPhone6plus";
    case DEVICE_IPAD: return "iPad";
    case DEVICE_IPAD_RETINA: return "iPadRetina";
    case DEVICE_DESKTOP: return "Desktop";
    default: return "-";
  }
}

TiDevice CApp2::StringToiDevice(const std::string& text) {
  for (uint32_t value = 0; value < DEVICE_UNKNOWN; ++value) {
    const std::string name = iDeviceToString(static_cast<TiDevice>(value));
    // "-" marks a value without a name; skipping it makes the text "-" give DEVICE_UNKNOWN, not
    // the first unnamed value.
    if (name != "-" && EqualsIgnoringCase(name, text)) return static_cast<TiDevice>(value);
  }
  return DEVICE_UNKNOWN;
}

namespace {
// Before start-up (and after shutdown) the kind is not known yet.
TiDevice RunningDevice() {
  const CApp2* app = CApp2::Running();
  return app ? app->i_idevice : DEVICE_UNKNOWN;
}
}  // namespace

std::string CApp2::AppendDevice(const std::string& name) {
  switch (RunningDevice()) {
    case DEVICE_IPHONE3: return name + "3";
    case DEVICE_IPHONE4: return name + "4";
    case DEVICE_IPHONE5: return name + "5";
    case DEVICE_IPHONE6: return name + "6";
    case DEVICE_IPHONE6PLUS: return name + "p";
    case DEVICE_IPAD_RETINA: return name + "r";
    case DEVICE_UNKNOWN: return name + "0";
    default: return name;
  }
}

std::string CApp2::AppendDeviceForButton(const std::string& name) {
  switch (RunningDevice()) {
    case DEVICE_IPHONE3: return name + "3";
    // These four kinds share one button skin: "play" becomes "play4" on DEVICE_IPHONE6, where
    // AppendDevice gives "play6".
    case DEVICE_IPHONE4: case DEVICE_IPHONE5: case DEVICE_IPHONE6: case DEVICE_IPHONE6PLUS: return name + "4";
    case DEVICE_IPAD_RETINA: return name + "r";
    case DEVICE_UNKNOWN: return name + "0";
    default: return name;
  }
}

std::string CApp2::AppendDeviceAndPng(const std::string& name) {
  return (std::filesystem::path(GetPathResourcesSpecific()) / "skin" / (AppendDevice(name) + ".png")).string();
}
