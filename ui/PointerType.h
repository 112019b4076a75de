#pragma once
// The pointer shapes an area can ask for; 0 is the arrow.
enum TPointerType : int {
  POINTER_ARROW = 0,
  POINTER_HAND = 1,
  POINTER_IBEAM = 2,
  POINTER_WAIT = 3,
  POINTER_CROSSHAIR = 4,
  POINTER_SIZE_ALL = 5,
  POINTER_NO = 6,
  POINTER_COUNT = 7,
};
