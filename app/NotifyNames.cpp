/*
 * Turns a notification code into text for traces by a binary search in a constant table sorted by
 * code. The table is built at compile time, so a lookup shares no changing state and needs no
 * set-up call. A code without an entry is not an error: it comes back as its decimal digits.
 */
#include <algorithm>
#include <array>
#include <utility>

#include "app/Notify.h"

namespace {

// One table row; it stays a plain aggregate so that the braced rows can be constant-initialised.
struct TNotifyName {
  TNotify code;
  // Points to a string literal, which lives as long as the program, so the row owns nothing.
  const char* name;
};

// Sorted by code.
constexpr std::array<TNotifyName, 92> c_names{{
    {0, "NOTIFY_UNKNOWN"},        {2, "NOTIFY_NOTES"},          {3, "NOTIFY_LIST"},
    {4, "NOTIFY_MODIFIED"},       {5, "NOTIFY_VERSION"},        {6, "NOTIFY_RELEASE"},
    {7, "NOTIFY_STATE"},          {8, "NOTIFY_DURATION"},       {9, "NOTIFY_GLOBAL"},
    {10, "NOTIFY_FILENAME"},      {11, "NOTIFY_LOOP"},          {12, "NOTIFY_TIMING_SOURCE"},
    {13, "NOTIFY_SPEED"},         {14, "NOTIFY_TIME"},          {15, "NOTIFY_FIXTURE"},
    {16, "NOTIFY_SOURCE"},        {17, "NOTIFY_TRIGGER"},       {18, "NOTIFY_ACTION"},
    {19, "NOTIFY_ENABLED"},       {20, "NOTIFY_ADDRESS"},       {21, "NOTIFY_MANUFACTURER"},
    {26, "NOTIFY_FADE_IN"},       {27, "NOTIFY_FADE_OUT"},      {28, "NOTIFY_USER"},
    {29, "NOTIFY_TARGET"},        {30, "NOTIFY_PATCH"},         {31, "NOTIFY_COORDINATE"},
    {32, "NOTIFY_PERSONALITY"},   {33, "NOTIFY_LIST_MODE"},     {34, "NOTIFY_LOCK"},
    {35, "NOTIFY_VENUE"},         {36, "NOTIFY_LENS"},          {38, "NOTIFY_SELECTION"},
    {39, "NOTIFY_FUNCTION"},      {41, "NOTIFY_REPORT"},        {54, "NOTIFY_DELAY"},
    {55, "NOTIFY_SPECIAL"},       {56, "NOTIFY_ARGUMENT"},      {66, "NOTIFY_ATTACK"},
    {71, "NOTIFY_PROGRESS"},      {92, "NOTIFY_INDEX"},         {141, "NOTIFY_CATAGORY"},
    {142, "NOTIFY_REVISION"},     {143, "NOTIFY_CHECK"},        {144, "NOTIFY_STATUS"},
    {145, "NOTIFY_LIST_SUB"},     {146, "NOTIFY_RELEASE_PLAYBACK"}, {147, "NOTIFY_COLOUR_MIX_HTP"},
    {148, "NOTIFY_BUTTON_SEC"},   {149, "NOTIFY_BUTTON_TER"},   {150, "NOTIFY_STACK"},
    {152, "NOTIFY_LIST_WHEEL"},   {154, "NOTIFY_LIST_SLOT"},    {155, "NOTIFY_LIST_RANGE"},
    {156, "NOTIFY_OFFSET"},       {157, "NOTIFY_MAX"},          {158, "NOTIFY_MIN"},
    {159, "NOTIFY_24HOURS_CLOCK"}, {160, "NOTIFY_FADER_START"}, {161, "NOTIFY_ALIAS"},
    {162, "NOTIFY_ANGLE"},        {163, "NOTIFY_INSERT"},       {500, "NOTIFY_POSITION"},
    {501, "NOTIFY_POSITION_FX"},  {503, "NOTIFY_INTENSITY"},    {504, "NOTIFY_INTENSITY_FX"},
    {505, "NOTIFY_SHUTTER"},      {511, "NOTIFY_STROBE_LINEAR"}, {512, "NOTIFY_STROBE_PULSE"},
    {513, "NOTIFY_STROBE_RANDOM"}, {514, "NOTIFY_COLOUR_RGB"},  {516, "NOTIFY_COLOUR_CMY"},
    {517, "NOTIFY_COLOUR1"},      {518, "NOTIFY_COLOUR2"},      {519, "NOTIFY_COLOUR3"},
    {520, "NOTIFY_COLOUR1_SCROLL"}, {521, "NOTIFY_COLOUR2_SCROLL"}, {522, "NOTIFY_COLOUR3_SCROLL"},
    {523, "NOTIFY_COLOUR1_RANDOM"}, {524, "NOTIFY_COLOUR2_RANDOM"}, {527, "NOTIFY_COLOUR_RANDOM"},
    {528, "NOTIFY_GOBO1_ROTATION"}, {529, "NOTIFY_GOBO2"},      {530, "NOTIFY_GOBO2_ROTATION"},
    {531, "NOTIFY_GOBO3"},        {532, "NOTIFY_GOBO3_ROTATION"}, {533, "NOTIFY_GOBO1_SCROLL"},
    {534, "NOTIFY_GOBO_INDEX"},   {536, "NOTIFY_PRISM"},        {537, "NOTIFY_PRISM_SCROLL"},
    {538, "NOTIFY_PRISM_SHAKE"},  {1100, "NOTIFY_LABEL"},
}};

// The binary search below depends on this order, so a row put in the wrong place stops the build.
// It also catches an array size larger than the number of rows: the spare rows would be filled
// with code 0 after 1100. Two rows with the same code would still pass, and the search would then
// find the first.
static_assert(std::is_sorted(c_names.begin(), c_names.end(),
                             [](const TNotifyName& a, const TNotifyName& b) { return a.code < b.code; }));

}  // namespace

// Finds the first row whose code is not below the one asked for, then checks that it is an exact
// match. For 26 that row is NOTIFY_FADE_IN; for 22 it is the same row, whose code differs, so the
// result is "22".
std::string NotifyToString(TNotify code) {
  auto at = std::lower_bound(c_names.begin(), c_names.end(), code,
                             [](const TNotifyName& entry, TNotify value) { return entry.code < value; });
  // The end test must come first: for a code above 1100 there is no row to read.
  if (at != c_names.end() && at->code == code) return at->name;
  return std::to_string(code);
}
