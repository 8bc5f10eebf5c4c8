// JPEG files of any content: loading, whole or row by row, answers a picture
// or a code and never reads or writes outside what it was given, and hands
// over each row at most once.
#include "picture_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  picture_fuzz::LoadWhole(data, size, "jpg");
  picture_fuzz::LoadRowByRow(data, size, "jpg");
  return 0;
}
