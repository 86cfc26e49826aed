// Variables of each kind a typed read decodes, with known initial values:
// integers of every size, floating point, bool, text, enums, arrays of one
// and two dimensions, nested structs, bit-fields, a union and pointers, at
// namespace scope, in an anonymous namespace and as a function's static.
#include <stdint.h>

enum class Mode : uint8_t { kIdle = 0, kRunning = 3, kFailed = 200 };
enum Colour { kRed = -1, kGreen = 5 };

struct Inner {
  int16_t a;
  uint16_t b;
};

struct Record {
  float f;
  double d;
  int8_t i8;
  uint8_t u8;
  int16_t i16;
  uint16_t u16;
  int32_t i32;
  uint32_t u32;
  int64_t i64;
  uint64_t u64;
  bool flag;
  char name[8];
  Mode mode;
  Colour colour;
  Inner inner[2];
  volatile uint32_t* ptr;
  unsigned low : 3;
  unsigned high : 5;
  int neg : 4;
};

union Word {
  uint32_t u;
  float f;
};

volatile uint32_t counter = 41;
volatile uint32_t* volatile target = &counter;
volatile Word word = {0x3F800000u};

namespace app {
namespace config {
volatile Record record = {1.5f,
                          -2.25,
                          -100,
                          200,
                          -30000,
                          60000,
                          -2000000000,
                          4000000000u,
                          -5000000000LL,
                          18000000000000000000ull,
                          true,
                          "hi",
                          Mode::kRunning,
                          kRed,
                          {{-7, 8}, {10, 9}},
                          &counter,
                          5,
                          17,
                          -3};
}  // namespace config
}  // namespace app

namespace {
volatile uint16_t table[2][3] = {{1, 2, 3}, {4, 5, 6}};
}  // namespace

// Nothing uses it: the linker drops it, the debug information keeps it.
volatile uint32_t unused_variable = 3;

// Each variable above referenced, so that the linker keeps it.
volatile uintptr_t kept;

int main(void) {
  static volatile uint32_t calls = 7;
  kept = reinterpret_cast<uintptr_t>(&word) + reinterpret_cast<uintptr_t>(&app::config::record) +
         reinterpret_cast<uintptr_t>(&target);
  counter = counter + 1;
  table[0][0] = static_cast<uint16_t>(table[0][0] + calls - 7);
  for (;;) {
  }
}
