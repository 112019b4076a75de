/*
 * Gives each notification code a fixed number as a compile-time constant, so that sender and
 * receiver compare plain integers. The codes form two groups: those NotifyToString turns into a
 * name, and those it prints as digits. The names come from a separate table that repeats the
 * numbers as literals, so a code that is added to the first group, renumbered or moved between the
 * groups needs the matching change there. The numbers are no bit flags and must not be combined: 2
 * | 4 gives 6, which is NOTIFY_RELEASE.
 */
#pragma once
// Notification codes: the number a subject passes to its observers, and the number an engine object
// sends up to its mirror (a "Notify" record whose argument 1 holds the code) to say what changed.
#include <cstdint>
#include <string>

using TNotify = uint32_t;

// Codes with a name in the trace table.
inline constexpr TNotify NOTIFY_UNKNOWN = 0;
// No constant here has the value 1, so a trace of code 1 shows the digit.
inline constexpr TNotify NOTIFY_NOTES = 2;
inline constexpr TNotify NOTIFY_LIST = 3;
inline constexpr TNotify NOTIFY_MODIFIED = 4;
inline constexpr TNotify NOTIFY_VERSION = 5;
inline constexpr TNotify NOTIFY_RELEASE = 6;
inline constexpr TNotify NOTIFY_STATE = 7;
inline constexpr TNotify NOTIFY_DURATION = 8;
inline constexpr TNotify NOTIFY_GLOBAL = 9;
inline constexpr TNotify NOTIFY_FILENAME = 10;
inline constexpr TNotify NOTIFY_LOOP = 11;
inline constexpr TNotify NOTIFY_TIMING_SOURCE = 12;
inline constexpr TNotify NOTIFY_SPEED = 13;
inline constexpr TNotify NOTIFY_TIME = 14;
inline constexpr TNotify NOTIFY_FIXTURE = 15;
inline constexpr TNotify NOTIFY_SOURCE = 16;
inline constexpr TNotify NOTIFY_TRIGGER = 17;
inline constexpr TNotify NOTIFY_ACTION = 18;
inline constexpr TNotify NOTIFY_ENABLED = 19;
inline constexpr TNotify NOTIFY_ADDRESS = 20;
inline constexpr TNotify NOTIFY_MANUFACTURER = 21;
// The step from 21 to 26 is not all free: 22 is NOTIFY_TYPE in the second group. Search both
// groups before picking a number, since two constants with the same value compile without
// complaint.
inline constexpr TNotify NOTIFY_FADE_IN = 26;
inline constexpr TNotify NOTIFY_FADE_OUT = 27;
inline constexpr TNotify NOTIFY_USER = 28;
inline constexpr TNotify NOTIFY_TARGET = 29;
inline constexpr TNotify NOTIFY_PATCH = 30;
inline constexpr TNotify NOTIFY_COORDINATE = 31;
inline constexpr TNotify NOTIFY_PERSONALITY = 32;
inline constexpr TNotify NOTIFY_LIST_MODE = 33;
inline constexpr TNotify NOTIFY_LOCK = 34;
inline constexpr TNotify NOTIFY_VENUE = 35;
inline constexpr TNotify NOTIFY_LENS = 36;
inline constexpr TNotify NOTIFY_SELECTION = 38;
inline constexpr TNotify NOTIFY_FUNCTION = 39;
inline constexpr TNotify NOTIFY_REPORT = 41;
inline constexpr TNotify NOTIFY_DELAY = 54;
inline constexpr TNotify NOTIFY_SPECIAL = 55;
inline constexpr TNotify NOTIFY_ARGUMENT = 56;
inline constexpr TNotify NOTIFY_ATTACK = 66;
inline constexpr TNotify NOTIFY_PROGRESS = 71;
inline constexpr TNotify NOTIFY_INDEX = 92;
// The trace table holds this spelling as its own string literal, so renaming the constant alone
// leaves the trace text as it is.
inline constexpr TNotify NOTIFY_CATAGORY = 141;
inline constexpr TNotify NOTIFY_REVISION = 142;
inline constexpr TNotify NOTIFY_CHECK = 143;
inline constexpr TNotify NOTIFY_STATUS = 144;
inline constexpr TNotify NOTIFY_LIST_SUB = 145;
inline constexpr TNotify NOTIFY_RELEASE_PLAYBACK = 146;
inline constexpr TNotify NOTIFY_COLOUR_MIX_HTP = 147;
inline constexpr TNotify NOTIFY_BUTTON_SEC = 148;
inline constexpr TNotify NOTIFY_BUTTON_TER = 149;
inline constexpr TNotify NOTIFY_STACK = 150;
inline constexpr TNotify NOTIFY_LIST_WHEEL = 152;
inline constexpr TNotify NOTIFY_LIST_SLOT = 154;
inline constexpr TNotify NOTIFY_LIST_RANGE = 155;
inline constexpr TNotify NOTIFY_OFFSET = 156;
// An ordinary code, as is NOTIFY_MIN below, and no bound of the numbering: larger codes follow and
// NOTIFY_MIN is the greater of the two. Neither can serve as a loop limit or a range check.
inline constexpr TNotify NOTIFY_MAX = 157;
inline constexpr TNotify NOTIFY_MIN = 158;
inline constexpr TNotify NOTIFY_24HOURS_CLOCK = 159;
inline constexpr TNotify NOTIFY_FADER_START = 160;
inline constexpr TNotify NOTIFY_ALIAS = 161;
inline constexpr TNotify NOTIFY_ANGLE = 162;
inline constexpr TNotify NOTIFY_INSERT = 163;
inline constexpr TNotify NOTIFY_POSITION = 500;
inline constexpr TNotify NOTIFY_POSITION_FX = 501;
inline constexpr TNotify NOTIFY_INTENSITY = 503;
inline constexpr TNotify NOTIFY_INTENSITY_FX = 504;
inline constexpr TNotify NOTIFY_SHUTTER = 505;
inline constexpr TNotify NOTIFY_STROBE_LINEAR = 511;
inline constexpr TNotify NOTIFY_STROBE_PULSE = 512;
inline constexpr TNotify NOTIFY_STROBE_RANDOM = 513;
inline constexpr TNotify NOTIFY_COLOUR_RGB = 514;
inline constexpr TNotify NOTIFY_COLOUR_CMY = 516;
inline constexpr TNotify NOTIFY_COLOUR1 = 517;
inline constexpr TNotify NOTIFY_COLOUR2 = 518;
inline constexpr TNotify NOTIFY_COLOUR3 = 519;
// The three scroll codes lie 3 above their colour codes, for example 517 + 3 = 520 and 519 + 3 =
// 522. Code that derives one from the other depends on both runs staying in step.
inline constexpr TNotify NOTIFY_COLOUR1_SCROLL = 520;
inline constexpr TNotify NOTIFY_COLOUR2_SCROLL = 521;
inline constexpr TNotify NOTIFY_COLOUR3_SCROLL = 522;
inline constexpr TNotify NOTIFY_COLOUR1_RANDOM = 523;
inline constexpr TNotify NOTIFY_COLOUR2_RANDOM = 524;
inline constexpr TNotify NOTIFY_COLOUR_RANDOM = 527;
// The gobo codes follow no common step: rotation is one above the plain code for gobo 2 and 3 (529
// and 530, 531 and 532), while the scroll code of gobo 1 comes after them all. Use the constants,
// not arithmetic.
inline constexpr TNotify NOTIFY_GOBO1_ROTATION = 528;
inline constexpr TNotify NOTIFY_GOBO2 = 529;
inline constexpr TNotify NOTIFY_GOBO2_ROTATION = 530;
inline constexpr TNotify NOTIFY_GOBO3 = 531;
inline constexpr TNotify NOTIFY_GOBO3_ROTATION = 532;
inline constexpr TNotify NOTIFY_GOBO1_SCROLL = 533;
inline constexpr TNotify NOTIFY_GOBO_INDEX = 534;
inline constexpr TNotify NOTIFY_PRISM = 536;
inline constexpr TNotify NOTIFY_PRISM_SCROLL = 537;
inline constexpr TNotify NOTIFY_PRISM_SHAKE = 538;
inline constexpr TNotify NOTIFY_LABEL = 1100;

// Further codes; their traces show the number.
inline constexpr TNotify NOTIFY_TYPE = 22;
// This lies between the named codes 66 and 71, so the size of a number does not tell whether it
// has a name; only the table lookup does.
inline constexpr TNotify NOTIFY_LOADED = 69;
inline constexpr TNotify NOTIFY_SCREEN_SIZE = 73;
inline constexpr TNotify NOTIFY_CHECK_UPDATES = 81;
inline constexpr TNotify NOTIFY_CLASS = 96;
inline constexpr TNotify NOTIFY_PATH = 104;
inline constexpr TNotify NOTIFY_DATE = 105;
inline constexpr TNotify NOTIFY_SIZE = 106;
inline constexpr TNotify NOTIFY_LANGUAGE = 120;
inline constexpr TNotify NOTIFY_CHECK_DATA = 138;
inline constexpr TNotify NOTIFY_LAST_CHECK_UPDATE = 139;
inline constexpr TNotify NOTIFY_MATRIX_MAPPING = 181;
inline constexpr TNotify NOTIFY_MATRIX_WIDTH = 182;
inline constexpr TNotify NOTIFY_ERROR = 202;
inline constexpr TNotify NOTIFY_PART = 203;
inline constexpr TNotify NOTIFY_LIST_CHANGE = 204;
// A mirror heard that the engine refused what was asked of it (the reason is the mirror's to tell).
inline constexpr TNotify NOTIFY_REFUSED = 205;
inline constexpr TNotify NOTIFY_IMPORT_FILTER = 264;
inline constexpr TNotify NOTIFY_READ_ONLY = 304;
// Larger than the last code in the trace table (1100), so the lookup runs off the table's end and
// the trace shows "1200".
inline constexpr TNotify NOTIFY_COUNT_CHANNEL = 1200;

// The code's name from the trace table, or the code in decimal digits.
std::string NotifyToString(TNotify code);
