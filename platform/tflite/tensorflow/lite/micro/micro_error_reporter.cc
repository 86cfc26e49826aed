/*
 * Turns a printf-style format and its argument list into bounded text and passes it to DebugLog.
 * FormatText walks the format once, taking one argument for each conversion that needs one, and
 * writes through a Writer that drops whatever passes the buffer's end. MicroErrorReporter::Report
 * supplies a stack buffer, then logs the text and a line end as two calls.
 */
#include "tensorflow/lite/micro/micro_error_reporter.h"

#include <cstdint>

namespace tflite {
namespace {

// Appends to a fixed buffer, silently dropping what does not fit.
class Writer {
 public:
  // One byte is held back for the terminator. A size of 0 would wrap cap_ to a huge value, so
  // FormatText returns before building a Writer in that case.
  Writer(char* buf, size_t size) : buf_(buf), cap_(size - 1) {}
  void Put(char c) {
    if (len_ < cap_) buf_[len_++] = c;
  }
  void Put(const char* s) {
    while (*s != '\0') Put(*s++);
  }
  void Unsigned(uint64_t v, unsigned base) {
    // The largest uint64, 18446744073709551615, has 20 decimal digits; base 16 needs at most 16.
    // Digits come out lowest first and are written in reverse.
    char digits[20];
    int n = 0;
    do {
      unsigned d = static_cast<unsigned>(v % base);
      digits[n++] = static_cast<char>(d < 10 ? '0' + d : 'a' + d - 10);
      v /= base;
    } while (v != 0);
    while (n > 0) Put(digits[--n]);
  }
  void Signed(int64_t v) {
    if (v < 0) {
      Put('-');
      // Negating in unsigned arithmetic keeps the smallest int64 defined: it prints as
      // -9223372036854775808.
      Unsigned(0 - static_cast<uint64_t>(v), 10);
    } else {
      Unsigned(static_cast<uint64_t>(v), 10);
    }
  }
  // Fixed notation with `precision` decimals, rounded half up on the
  // decimal expansion; values of 1e19 and above in d.dddde+NN form.
  void Float(double v, int precision) {
    if (v != v) {
      Put("nan");
      return;
    }
    // The 1 / v test finds negative zero, which compares equal to 0 but prints with a minus sign.
    if (v < 0 || (v == 0 && 1 / v < 0)) {
      Put('-');
      v = -v;
    }
    if (v > 1.7976931348623157e308) {
      Put("inf");
      return;
    }
    int exponent = 0;
    // Brings v into uint64 range for the cast below. 2.5e20 leaves this loop as 2.5e18 with
    // exponent 2, and the next one as 2.5 with exponent 20.
    while (v >= 1e19) {
      v /= 10;
      ++exponent;
    }
    if (exponent > 0) {
      while (v >= 10) {
        v /= 10;
        ++exponent;
      }
    }
    uint64_t scale = 1;
    for (int i = 0; i < precision; ++i) scale *= 10;
    uint64_t whole = static_cast<uint64_t>(v);
    double frac = v - static_cast<double>(whole);
    uint64_t decimals = static_cast<uint64_t>(frac * static_cast<double>(scale) + 0.5);
    // Rounding can carry into the whole part: 1.9996 at precision 3 gives decimals 1000, which
    // becomes 0 with whole raised to 2, so "2.000".
    if (decimals >= scale) {
      decimals -= scale;
      ++whole;
    }
    Unsigned(whole, 10);
    if (precision > 0) {
      Put('.');
      char digits[9];
      for (int i = precision - 1; i >= 0; --i) {
        digits[i] = static_cast<char>('0' + decimals % 10);
        decimals /= 10;
      }
      for (int i = 0; i < precision; ++i) Put(digits[i]);
    }
    if (exponent > 0) {
      Put("e+");
      if (exponent < 10) Put('0');
      Unsigned(static_cast<uint64_t>(exponent), 10);
    }
  }
  size_t length() const { return len_; }
  void Terminate() { buf_[len_] = '\0'; }

 private:
  char* buf_;
  size_t cap_;
  size_t len_ = 0;
};

}  // namespace

size_t FormatText(char* buf, size_t size, const char* format, va_list args) {
  if (buf == nullptr || size == 0) return 0;
  Writer out(buf, size);
  const char* p = format != nullptr ? format : "";
  while (*p != '\0') {
    if (*p != '%') {
      out.Put(*p++);
      continue;
    }
    const char* start = p++;
    int precision = 6;
    if (*p == '.') {
      ++p;
      precision = 0;
      while (*p >= '0' && *p <= '9') {
        // Stops accumulating at 9 or more, so a long digit run cannot overflow; the clamp below
        // matches the nine-digit buffer in Float.
        if (precision < 9) precision = precision * 10 + (*p - '0');
        ++p;
      }
      if (precision > 9) precision = 9;
    }
    int longs = 0;
    while (*p == 'l' && longs < 2) {
      ++longs;
      ++p;
    }
    switch (*p) {
      case 'd':
      case 'i':
        if (longs == 2) out.Signed(va_arg(args, long long));
        else if (longs == 1) out.Signed(va_arg(args, long));
        else out.Signed(va_arg(args, int));
        break;
      case 'u':
      case 'x': {
        unsigned base = *p == 'u' ? 10 : 16;
        if (longs == 2) out.Unsigned(va_arg(args, unsigned long long), base);
        else if (longs == 1) out.Unsigned(va_arg(args, unsigned long), base);
        else out.Unsigned(va_arg(args, unsigned int), base);
        break;
      }
      case 'c':
        out.Put(static_cast<char>(va_arg(args, int)));
        break;
      case 's': {
        const char* s = va_arg(args, const char*);
        out.Put(s != nullptr ? s : "(null)");
        break;
      }
      case 'f':
        out.Float(va_arg(args, double), precision);
        break;
      case '%':
        out.Put('%');
        break;
      default:
        // Unknown conversion: copied as written, nothing consumed.
        for (const char* q = start; q < p; ++q) out.Put(*q);
        if (*p == '\0') continue;
        out.Put(*p);
        break;
    }
    ++p;
  }
  out.Terminate();
  return out.length();
}

int MicroErrorReporter::Report(const char* format, va_list args) {
  char text[kBufferSize];
  FormatText(text, sizeof(text), format, args);
  DebugLog(text);
  DebugLog("\r\n");
  return 0;
}

}  // namespace tflite
