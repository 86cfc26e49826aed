/*
 * Turns addresses and variable expressions of a 32-bit ELF image into source lines, names and
 * typed values, using the image's DWARF data through libdw. One path goes from an address to its
 * compilation unit, and from there to the line and the innermost function. The other looks up the
 * leading variable name in an index built on first use, then follows fields, indexes and pointers
 * while keeping address and type in step. The resulting object carries its type as a DWARF offset,
 * so it has meaning just for the same debug data. Its bytes are then fetched through the caller's
 * reader and decoded by recursion over the type into a tree that prints as text or JSON.
 */
#include "debug_info.h"

#include <cxxabi.h>
#include <dwarf.h>
#include <elfutils/libdw.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <vector>

namespace f411 {

namespace {

// The index builds names with this spelling and resolve() searches expressions for it, so both
// sides have to share the one constant.
constexpr const char* kAnonymous = "(anonymous namespace)";
// Limits that keep a damaged or huge type from running away.
constexpr int kMaxDepth = 16;
constexpr uint64_t kMaxElements = 4096;  // decoded per array
// 1 MiB, the cap on what value() reads for one object; the decoder's bounds checks then drop
// whatever lies past the cut.
constexpr uint64_t kMaxObjectBytes = 1u << 20;

// A name that does not demangle, such as a plain C function, comes back unchanged. The demangler
// allocates its result with malloc, hence the free(), which also accepts null.
std::string demangle(const char* name) {
  int status = 0;
  char* d = abi::__cxa_demangle(name, nullptr, nullptr, &status);
  std::string out = status == 0 && d ? d : name;
  std::free(d);
  return out;
}

std::string base_name(const char* path) {
  const char* slash = std::strrchr(path, '/');
  return slash ? slash + 1 : path;
}

// "a::b::c" without any "(anonymous namespace)::" part.
std::string without_anonymous(std::string name) {
  const std::string part = std::string(kAnonymous) + "::";
  // Searches again from the start after each erase, so nested parts go too: "a::(anonymous
  // namespace)::b" becomes "a::b".
  for (std::size_t at; (at = name.find(part)) != std::string::npos;) name.erase(at, part.size());
  return name;
}

// The integrating lookup also follows DW_AT_abstract_origin and DW_AT_specification, so an inlined
// or out-of-class instance finds the name on its origin. Null means unnamed. The string belongs to
// the Dwarf handle and must not be freed or outlive it.
const char* die_name(Dwarf_Die* die) {
  Dwarf_Attribute a;
  if (!dwarf_attr_integrate(die, DW_AT_name, &a)) return nullptr;
  return dwarf_formstring(&a);
}

// When the attribute is missing, `out` keeps its value. Several callers ignore the result and rely
// on this, having preset `out` to 0.
bool attr_udata(Dwarf_Die* die, unsigned name, Dwarf_Word& out) {
  Dwarf_Attribute a;
  return dwarf_attr_integrate(die, name, &a) && dwarf_formudata(&a, &out) == 0;
}

// The DIE a reference attribute points to.
bool attr_die(Dwarf_Die* die, unsigned name, Dwarf_Die& out) {
  Dwarf_Attribute a;
  return dwarf_attr_integrate(die, name, &a) && dwarf_formref_die(&a, &out);
}

// Typedefs and qualifiers removed.
bool peel(Dwarf_Die type, Dwarf_Die& out) {
  // Sixteen tests allow up to 15 wrappers around the real type; a longer or circular chain ends in
  // false instead of looping.
  for (int guard = 0; guard < kMaxDepth; ++guard) {
    const int tag = dwarf_tag(&type);
    if (tag != DW_TAG_typedef && tag != DW_TAG_const_type && tag != DW_TAG_volatile_type &&
        tag != DW_TAG_restrict_type && tag != DW_TAG_atomic_type) {
      out = type;
      return true;
    }
    Dwarf_Die next;
    if (!attr_die(&type, DW_AT_type, next)) return false;  // const void
    type = next;
  }
  return false;
}

// Qualifiers removed, typedefs kept (a uint8_t array is numbers, a char
// array text).
bool unqualified(Dwarf_Die type, Dwarf_Die& out) {
  for (int guard = 0; guard < kMaxDepth; ++guard) {
    const int tag = dwarf_tag(&type);
    if (tag != DW_TAG_const_type && tag != DW_TAG_volatile_type && tag != DW_TAG_restrict_type &&
        tag != DW_TAG_atomic_type) {
      out = type;
      return true;
    }
    Dwarf_Die next;
    if (!attr_die(&type, DW_AT_type, next)) return false;
    type = next;
  }
  return false;
}

// The element counts of an array type, one per dimension.
std::vector<uint64_t> array_dims(Dwarf_Die* array) {
  // DWARF describes int a[3][4] as one array type with two subrange children, not as an array of
  // arrays. This is why type_size(), type_name() and the decoder carry a `dimension`: the number
  // of leading dimensions already indexed away.
  std::vector<uint64_t> dims;
  Dwarf_Die child;
  if (dwarf_child(array, &child) != 0) return dims;
  do {
    // In a do-while loop, `continue` jumps to the condition, so the walk still advances to the
    // next sibling. The other child loops here rely on the same thing.
    if (dwarf_tag(&child) != DW_TAG_subrange_type) continue;
    Dwarf_Word count = 0, upper = 0;
    // The upper bound is the last valid index, so int a[10] stores 9 and yields 10.
    if (attr_udata(&child, DW_AT_count, count))
      dims.push_back(count);
    else if (attr_udata(&child, DW_AT_upper_bound, upper))
      dims.push_back(upper + 1);
    else
      dims.push_back(0);  // flexible
  } while (dwarf_siblingof(&child, &child) == 0);
  return dims;
}

// Size in bytes of what is left after `dimension` indexes. For int16_t m[3][4] that is 24 at
// dimension 0, 8 at dimension 1 and 2 at dimension 2. Returns 0 for void, for incomplete types and
// for flexible arrays, so callers have to cope with 0.
uint64_t type_size(Dwarf_Die type, int dimension = 0) {
  Dwarf_Die t;
  if (!peel(type, t)) return 0;
  if (dwarf_tag(&t) == DW_TAG_array_type) {
    Dwarf_Die elem;
    if (!attr_die(&t, DW_AT_type, elem)) return 0;
    uint64_t n = type_size(elem);
    const std::vector<uint64_t> dims = array_dims(&t);
    for (std::size_t i = static_cast<std::size_t>(dimension); i < dims.size(); ++i) n *= dims[i];
    return n;
  }
  if (dwarf_tag(&t) == DW_TAG_pointer_type || dwarf_tag(&t) == DW_TAG_reference_type ||
      dwarf_tag(&t) == DW_TAG_rvalue_reference_type) {
    const int n = dwarf_bytesize(&t);
    // A pointer without a stated size takes the target's pointer width of 4 bytes.
    return n > 0 ? static_cast<uint64_t>(n) : 4;
  }
  const int n = dwarf_bytesize(&t);
  return n > 0 ? static_cast<uint64_t>(n) : 0;
}

// Builds the name from the outside in. Named structs, typedefs and base types end the recursion at
// their own name, so a list node that points to itself does not loop. For an array, the dimensions
// before `dimension` are left out: int16_t[3][4] at dimension 1 reads "int16_t[4]".
std::string type_name(Dwarf_Die type, int dimension = 0, int depth = 0) {
  if (depth > kMaxDepth) return "?";
  const char* name = die_name(&type);
  Dwarf_Die inner;
  const bool has_inner = attr_die(&type, DW_AT_type, inner);
  switch (dwarf_tag(&type)) {
    case DW_TAG_const_type:
      // DWARF expresses void by leaving out DW_AT_type, so a qualifier or pointer without an inner
      // type is one on void.
      return "const " + (has_inner ? type_name(inner, 0, depth + 1) : std::string("void"));
    case DW_TAG_volatile_type:
      return "volatile " + (has_inner ? type_name(inner, 0, depth + 1) : std::string("void"));
    case DW_TAG_pointer_type:
      return (has_inner ? type_name(inner, 0, depth + 1) : std::string("void")) + " *";
    case DW_TAG_reference_type:
      return (has_inner ? type_name(inner, 0, depth + 1) : std::string("void")) + " &";
    case DW_TAG_array_type: {
      std::string dims;
      const std::vector<uint64_t> d = array_dims(&type);
      for (std::size_t i = static_cast<std::size_t>(dimension); i < d.size(); ++i)
        dims += "[" + std::to_string(d[i]) + "]";
      return (has_inner ? type_name(inner, 0, depth + 1) : std::string("?")) + dims;
    }
    case DW_TAG_structure_type:
      return name ? name : "struct {...}";
    case DW_TAG_class_type:
      return name ? name : "class {...}";
    case DW_TAG_union_type:
      return name ? name : "union {...}";
    case DW_TAG_enumeration_type:
      return name ? name : "enum {...}";
    case DW_TAG_subroutine_type:
      return "function";
    default:
      return name ? name : "?";
  }
}

std::string hex(uint64_t v) {
  char b[24];
  // Pads to eight digits, the width of a target address; a larger value prints in full, at most 18
  // characters and so well within the buffer.
  std::snprintf(b, sizeof b, "0x%08" PRIx64, v);
  return b;
}

// Starts at the highest byte and shifts down to the first: 78 56 34 12 gives 0x12345678. With n ==
// 0 nothing is read and the result is 0.
uint64_t little_endian(const uint8_t* p, std::size_t n) {
  uint64_t v = 0;
  for (std::size_t i = n; i-- > 0;) v = v << 8 | p[i];
  return v;
}

// `bits` must be at least 1. Flipping the sign bit and subtracting it again spreads it upwards:
// for v = 5 (binary 101) and 3 bits, m is 4, 5 ^ 4 = 1 and 1 - 4 = -3.
int64_t sign_extend(uint64_t v, unsigned bits) {
  if (bits >= 64) return static_cast<int64_t>(v);
  const uint64_t m = 1ull << (bits - 1);
  v &= (1ull << bits) - 1;
  return static_cast<int64_t>((v ^ m) - m);
}

// Pairs the printed form with the JSON form, which may differ in type, as for a number. `kind`
// stays at its default.
TypedValue scalar(std::string text, nlohmann::json json) {
  TypedValue v;
  v.text = std::move(text);
  v.scalar = std::move(json);
  return v;
}

// Stops at the first NUL or after n bytes, so an unterminated array is not overrun. Bytes outside
// printable ASCII become escapes, for example 0xE9 becomes \xe9.
std::string quoted(const uint8_t* p, std::size_t n) {
  std::string s = "\"";
  for (std::size_t i = 0; i < n && p[i]; ++i) {
    const uint8_t c = p[i];
    if (c == '"' || c == '\\') {
      s += '\\';
      s += static_cast<char>(c);
    } else if (c >= 0x20 && c < 0x7F) {
      s += static_cast<char>(c);
    } else {
      char b[8];
      std::snprintf(b, sizeof b, "\\x%02x", c);
      s += b;
    }
  }
  return s + "\"";
}

std::string formatted_number(double v, bool single) {
  char b[40];
  // 9 and 17 significant digits are enough to read a float or a double back exactly. The float
  // 0.1f therefore prints as 0.100000001.
  std::snprintf(b, sizeof b, single ? "%.9g" : "%.17g", v);
  return b;
}

// Decodes `n` bytes at `p` as an integer or float base type.
TypedValue base_value(Dwarf_Die* t, const uint8_t* p, std::size_t n) {
  // Encoding 0 stands for a missing attribute and ends in the default case, which prints the bytes
  // as an unsigned integer.
  Dwarf_Word encoding = 0;
  attr_udata(t, DW_AT_encoding, encoding);
  const uint64_t raw = little_endian(p, n);
  switch (encoding) {
    case DW_ATE_float:
      // memcpy is used because `p` points into a byte buffer and may not be aligned. A float that
      // is neither 4 nor 8 bytes long leaves the switch and is shown as its raw integer.
      if (n == 4) {
        float f;
        std::memcpy(&f, p, 4);
        return scalar(formatted_number(f, true), static_cast<double>(f));
      }
      if (n == 8) {
        double d;
        std::memcpy(&d, p, 8);
        return scalar(formatted_number(d, false), d);
      }
      break;
    case DW_ATE_boolean:
      return scalar(raw ? "true" : "false", raw != 0);
    case DW_ATE_signed:
    case DW_ATE_signed_char: {
      const int64_t s = sign_extend(raw, static_cast<unsigned>(8 * n));
      return scalar(std::to_string(s), s);
    }
    default:
      break;
  }
  return scalar(std::to_string(raw), raw);
}

// Has no state of its own: `p` and `n` bound the bytes of the current part and shrink with each
// level, while `depth` grows by one per nesting level. Past kMaxDepth a part decodes to "?" with a
// null JSON value, so a damaged, self-containing type cannot recurse without end.
struct Decoder {
  // `bytes` holds the whole object (its size checked by the caller).
  TypedValue decode(Dwarf_Die type, int dimension, const uint8_t* p, uint64_t n, int depth) {
    Dwarf_Die t;
    if (depth > kMaxDepth || !peel(type, t)) return scalar("?", nullptr);
    switch (dwarf_tag(&t)) {
      case DW_TAG_base_type:
        return base_value(&t, p, static_cast<std::size_t>(std::min<uint64_t>(n, 8)));
      case DW_TAG_enumeration_type:
        return enum_value(&t, p, n);
      case DW_TAG_pointer_type:
      case DW_TAG_reference_type:
      case DW_TAG_rvalue_reference_type:
      case DW_TAG_ptr_to_member_type: {
        const uint64_t v = little_endian(p, static_cast<std::size_t>(std::min<uint64_t>(n, 8)));
        // Pointers are shown, not followed, so a decoded tree stays within the bytes already read.
        // In JSON they are hex strings rather than numbers.
        return scalar(hex(v), hex(v));
      }
      case DW_TAG_array_type:
        return array_value(&t, dimension, p, n, depth);
      case DW_TAG_structure_type:
      case DW_TAG_class_type:
      case DW_TAG_union_type:
        return struct_value(&t, p, n, depth);
      default:
        break;
    }
    const uint64_t v = little_endian(p, static_cast<std::size_t>(std::min<uint64_t>(n, 8)));
    // Type kinds without a case of their own still show their first bytes, up to eight, as hex.
    return scalar(hex(v), hex(v));
  }

  TypedValue enum_value(Dwarf_Die* t, const uint8_t* p, uint64_t n) {
    const std::size_t size = static_cast<std::size_t>(std::min<uint64_t>(n, 8));
    const uint64_t raw = little_endian(p, size);
    const int64_t value = sign_extend(raw, static_cast<unsigned>(8 * size));
    Dwarf_Die e;
    if (dwarf_child(t, &e) == 0) {
      do {
        if (dwarf_tag(&e) != DW_TAG_enumerator) continue;
        Dwarf_Attribute a;
        if (!dwarf_attr(&e, DW_AT_const_value, &a)) continue;
        Dwarf_Sword s = 0;
        Dwarf_Word u = 0;
        // The constant may be stored in signed or unsigned form, so both readings are compared. In
        // a one-byte enum, 0xFF matches an enumerator of -1 through `value` and one of 255 through
        // `raw`. The first match wins when enumerators share a value.
        const bool match = (dwarf_formsdata(&a, &s) == 0 && s == value) ||
                           (dwarf_formudata(&a, &u) == 0 && u == raw);
        if (match && die_name(&e)) return scalar(die_name(&e), die_name(&e));
      } while (dwarf_siblingof(&e, &e) == 0);
    }
    // A value without an enumerator, such as a combination of flags or uninitialised memory, is
    // shown as a number.
    return scalar(std::to_string(value), value);
  }

  TypedValue array_value(Dwarf_Die* t, int dimension, const uint8_t* p, uint64_t n, int depth) {
    Dwarf_Die elem;
    const std::vector<uint64_t> dims = array_dims(t);
    if (!attr_die(t, DW_AT_type, elem) || dims.empty()) return scalar("?", nullptr);
    const std::size_t d = static_cast<std::size_t>(dimension);
    const uint64_t count = d < dims.size() ? dims[d] : 0;
    const bool last = d + 1 >= dims.size();
    // Distance between neighbours at this dimension. For int16_t m[3][4] the outer pass steps by 8
    // bytes and decodes the same type at dimension 1, where the step is the element size of 2.
    const uint64_t stride = last ? type_size(elem) : type_size(*t, dimension + 1);
    if (last) {
      // Plain char arrays are text.
      Dwarf_Die u;
      const char* name = unqualified(elem, u) ? die_name(&u) : nullptr;
      if (dwarf_tag(&u) == DW_TAG_base_type && name && std::strcmp(name, "char") == 0) {
        // Reached on the last dimension, so char names[2][8] becomes an array of two strings. The
        // JSON form drops the outer quotes but keeps the escapes.
        const std::string s = quoted(p, static_cast<std::size_t>(std::min(count, n)));
        return scalar(s, s.substr(1, s.size() - 2));
      }
    }
    TypedValue v;
    v.kind = TypedValue::Kind::kArray;
    // The declared count, which may exceed the number of children decoded below; format() reports
    // the difference from this.
    v.elements = count;
    // A stride of 0, from an element type without a known size, yields no children.
    for (uint64_t i = 0; i < count && i < kMaxElements && stride > 0; ++i) {
      // Stops before an element that would lie partly outside the bytes, which happens when the
      // read was capped.
      if ((i + 1) * stride > n) break;
      v.children.emplace_back("",
                              last ? decode(elem, 0, p + i * stride, stride, depth + 1)
                                   : decode(*t, dimension + 1, p + i * stride, stride, depth + 1));
    }
    return v;
  }

  // Members keep their declaration order. A union takes the same path: its members share an
  // offset, so the same bytes are shown once per member.
  TypedValue struct_value(Dwarf_Die* t, const uint8_t* p, uint64_t n, int depth) {
    TypedValue v;
    v.kind = TypedValue::Kind::kStruct;
    Dwarf_Die m;
    if (dwarf_child(t, &m) != 0) return v;
    do {
      const int tag = dwarf_tag(&m);
      if (tag != DW_TAG_member && tag != DW_TAG_inheritance) continue;
      // These attributes mark static data members, which take no space inside the object.
      if (dwarf_hasattr(&m, DW_AT_external) || dwarf_hasattr(&m, DW_AT_declaration)) continue;
      Dwarf_Die mt;
      if (!attr_die(&m, DW_AT_type, mt)) continue;
      Dwarf_Word offset = 0;
      // A missing location leaves the offset at 0, which is what union members need.
      attr_udata(&m, DW_AT_data_member_location, offset);
      const char* name = die_name(&m);
      std::string label = name ? name : "";
      // A base class has no member name, so its type in angle brackets becomes the label, as in
      // "<Base>".
      if (tag == DW_TAG_inheritance) label = "<" + type_name(mt) + ">";
      const uint64_t size = type_size(mt);
      const int bits = dwarf_bitsize(&m);
      if (bits > 0) {
        // A bit-field: DW_AT_data_bit_offset from the start of the struct,
        // or the older DW_AT_bit_offset from the storage unit's top bit.
        Dwarf_Word bit_offset = 0, old = 0;
        uint64_t lsb = 0;
        if (attr_udata(&m, DW_AT_data_bit_offset, bit_offset)) {
          // Counted from bit 0 of the struct's first byte: offset 10 with 3 bits covers bits 2 to
          // 4 of byte 1.
          lsb = bit_offset;
        } else if (attr_udata(&m, DW_AT_bit_offset, old)) {
          const int unit = dwarf_bytesize(&m) > 0 ? dwarf_bytesize(&m) : static_cast<int>(size);
          // The old form counts down from the most significant bit, so it is turned round for
          // little-endian storage. With offset 4, a 4-byte unit, old = 24 and 5 bits: 32 + 32 - 24
          // - 5 = 35, which is bit 3 of byte 4.
          lsb = 8 * offset + 8 * static_cast<uint64_t>(unit) - old - static_cast<uint64_t>(bits);
        } else {
          lsb = 8 * offset;
        }
        uint64_t field = 0;
        // Collects single bits, so a field may straddle byte boundaries without special handling;
        // bits past the available bytes stay 0.
        for (int b = 0; b < bits; ++b) {
          const uint64_t bit = lsb + static_cast<uint64_t>(b);
          if (bit / 8 >= n) break;
          field |= static_cast<uint64_t>((p[bit / 8] >> (bit % 8)) & 1) << b;
        }
        uint8_t bytes[8];
        // Lays the field out again as little-endian bytes starting at bit 0, so decode() can treat
        // it as an ordinary bool, enum or unsigned value.
        for (int i = 0; i < 8; ++i) bytes[i] = static_cast<uint8_t>(field >> (8 * i));
        Dwarf_Die pt;
        bool is_signed = false;
        if (peel(mt, pt) && dwarf_tag(&pt) == DW_TAG_base_type) {
          Dwarf_Word enc = 0;
          attr_udata(&pt, DW_AT_encoding, enc);
          is_signed = enc == DW_ATE_signed || enc == DW_ATE_signed_char;
        }
        // Signed fields are handled here because the sign bit sits at the field's own width. A
        // 3-bit field holding 101 is -3, while decode() would extend from the full int and report
        // 5.
        if (is_signed) {
          const int64_t s = sign_extend(field, static_cast<unsigned>(bits));
          v.children.emplace_back(label, scalar(std::to_string(s), s));
        } else {
          v.children.emplace_back(label,
                                  decode(mt, 0, bytes, std::min<uint64_t>(size, 8), depth + 1));
        }
        continue;
      }
      // A member that does not fit completely in the bytes is left out rather than decoded in
      // part.
      if (offset + size > n) continue;
      v.children.emplace_back(label, decode(mt, 0, p + offset, size, depth + 1));
    } while (dwarf_siblingof(&m, &m) == 0);
    return v;
  }
};

// A member of a struct type by name, searching base classes and anonymous
// members too; its offset from the struct's start.
bool find_member(Dwarf_Die* type, const std::string& name, Dwarf_Die& member_type, uint64_t& offset,
                 bool& bitfield, int depth = 0) {
  // The outputs are set just when a member is found, so on false the caller's values are
  // untouched. A type that is not a struct, class or union simply has no members.
  Dwarf_Die t;
  if (depth > kMaxDepth || !peel(*type, t)) return false;
  const int tag = dwarf_tag(&t);
  if (tag != DW_TAG_structure_type && tag != DW_TAG_class_type && tag != DW_TAG_union_type)
    return false;
  Dwarf_Die m;
  if (dwarf_child(&t, &m) != 0) return false;
  do {
    const int mtag = dwarf_tag(&m);
    if (mtag != DW_TAG_member && mtag != DW_TAG_inheritance) continue;
    if (dwarf_hasattr(&m, DW_AT_external) || dwarf_hasattr(&m, DW_AT_declaration)) continue;
    Dwarf_Die mt;
    if (!attr_die(&m, DW_AT_type, mt)) continue;
    Dwarf_Word off = 0;
    attr_udata(&m, DW_AT_data_member_location, off);
    const char* n = die_name(&m);
    if (mtag == DW_TAG_member && n && name == n) {
      member_type = mt;
      offset = off;
      bitfield = dwarf_bitsize(&m) > 0;
      return true;
    }
    if (mtag == DW_TAG_inheritance || !n) {
      uint64_t inner = 0;
      if (find_member(&mt, name, member_type, inner, bitfield, depth + 1)) {
        // The inner offset counts from the base or anonymous member, so the two add up: a base at
        // 8 with the field at 4 gives 12.
        offset = off + inner;
        return true;
      }
    }
  } while (dwarf_siblingof(&m, &m) == 0);
  return false;
}

}  // namespace

// Reads like "main (main.c:42)". An unknown function shows as "?", and without a file the
// parentheses are left out.
std::string SourceLocation::text() const {
  std::string s = function.empty() ? "?" : function;
  if (!file.empty()) s += " (" + file + ":" + std::to_string(line) + ")";
  return s;
}

// `max_elements` limits each array separately, nested ones included; struct fields are not
// limited.
std::string TypedValue::format(std::size_t max_elements) const {
  switch (kind) {
    case Kind::kScalar:
      return text;
    case Kind::kArray: {
      std::string s = "{";
      std::size_t shown = 0;
      for (const auto& [name, value] : children) {
        if (shown == max_elements) break;
        if (shown++) s += ", ";
        s += value.format(max_elements);
      }
      // Gives the total, not the remainder: ten elements with a limit of two print as "{1, 2, ...
      // (10 elements)}". Also true when decoding itself stopped early.
      if (elements > shown)
        s += (shown ? ", " : "") + std::string("... (") + std::to_string(elements) + " elements)";
      return s + "}";
    }
    case Kind::kStruct: {
      std::string s = "{";
      for (std::size_t i = 0; i < children.size(); ++i) {
        if (i) s += ", ";
        s += (children[i].first.empty() ? std::string() : children[i].first + " = ") +
             children[i].second.format(max_elements);
      }
      return s + "}";
    }
  }
  return text;
}

nlohmann::json TypedValue::to_json() const {
  switch (kind) {
    case Kind::kScalar:
      return scalar;
    case Kind::kArray: {
      nlohmann::json a = nlohmann::json::array();
      // Holds the decoded children alone, so a long array is cut here without a marker; the full
      // count is in `elements`.
      for (const auto& child : children) a.push_back(child.second.to_json());
      return a;
    }
    case Kind::kStruct: {
      nlohmann::json o = nlohmann::json::object();
      for (std::size_t i = 0; i < children.size(); ++i)
        o[children[i].first.empty() ? "(anonymous " + std::to_string(i) + ")" : children[i].first] =
            children[i].second.to_json();
      return o;
    }
  }
  return nullptr;
}

// ---------------------------------------------------------------------------

struct DebugInfo::Impl {
  // -1 marks a file that is not open, since 0 is a valid descriptor; the destructor tests for
  // this.
  int fd = -1;
  Dwarf* dbg = nullptr;

  struct Variable {
    uint32_t address;
    Dwarf_Off type;  // 0: none
  };
  bool indexed = false;
  std::map<std::string, Variable> variables;        // qualified names
  // Second chance for resolve(), so a file-local variable can be asked for without typing its
  // anonymous namespace.
  std::map<std::string, Variable> plain_variables;  // without anonymous namespaces
  // Keyed by DIE offset, which is how a later definition refers back to its declaration.
  std::map<Dwarf_Off, std::string> declarations;    // qualified names of declarations
  std::set<std::string> removed;                    // described, but not in the image

  ~Impl() {
    // The Dwarf handle was opened on the descriptor, so it has to end before the descriptor
    // closes.
    if (dbg) dwarf_end(dbg);
    if (fd >= 0) close(fd);
  }

  std::vector<Dwarf_Die> units() {
    std::vector<Dwarf_Die> out;
    Dwarf_Off off = 0, next = 0;
    size_t header = 0;
    // `next` is where the following unit starts, while the unit's own DIE comes after its header,
    // at off + header. A non-zero result means the end or an error, and both finish the list.
    while (dwarf_nextcu(dbg, off, &next, &header, nullptr, nullptr, nullptr) == 0) {
      Dwarf_Die cu;
      if (dwarf_offdie(dbg, off + header, &cu)) out.push_back(cu);
      off = next;
    }
    return out;
  }

  void add(const std::string& name, uint32_t address, Dwarf_Die* var, bool external) {
    // Address 0: the linker dropped the variable's section (nothing uses it).
    if (address == 0) {
      removed.insert(without_anonymous(name));
      return;
    }
    Dwarf_Die type;
    // Keeps the type as an offset, a plain number that dwarf_offdie() can turn back into a DIE
    // later.
    const Variable v{address, attr_die(var, DW_AT_type, type) ? dwarf_dieoffset(&type) : 0};
    // An external definition wins over a file-local one of the same name.
    if (external || !variables.count(name)) variables[name] = v;
    const std::string plain = without_anonymous(name);
    // Among file-local variables that share a plain name the first one indexed stays; the others
    // can still be reached by their full name if that differs.
    if (external || !plain_variables.count(plain)) plain_variables[plain] = v;
  }

  // The qualified name of a definition: that of the declaration it
  // completes, or its own name in this scope.
  std::string qualified(Dwarf_Die* die, const std::string& scope) {
    Dwarf_Die decl;
    // For `int S::n;` at file level the definition's own scope is empty, but its specification
    // points to the declaration inside S, already recorded as "S::n". This works because walk()
    // stores declarations as it meets them; if none is recorded, the local scope is used.
    if (attr_die(die, DW_AT_specification, decl)) {
      auto it = declarations.find(dwarf_dieoffset(&decl));
      if (it != declarations.end()) return it->second;
    }
    const char* n = die_name(die);
    return scope + (n ? n : "");
  }

  // Visits the scopes that can hold variables with static storage and extends `scope`, which is
  // empty or ends in "::". Function names count as scopes, so a static local is indexed as
  // "function::variable".
  void walk(Dwarf_Die* parent, const std::string& scope, int depth) {
    if (depth > 64) return;
    Dwarf_Die child;
    if (dwarf_child(parent, &child) != 0) return;
    do {
      const int tag = dwarf_tag(&child);
      switch (tag) {
        case DW_TAG_namespace: {
          const char* n = die_name(&child);
          walk(&child, scope + (n ? n : kAnonymous) + "::", depth + 1);
          break;
        }
        case DW_TAG_structure_type:
        case DW_TAG_class_type:
        case DW_TAG_union_type: {
          const char* n = die_name(&child);
          // An unnamed type offers no scope name to build on, so it is not entered.
          if (n) walk(&child, scope + n + "::", depth + 1);
          break;
        }
        case DW_TAG_subprogram: {
          const std::string name = qualified(&child, scope);
          if (dwarf_hasattr(&child, DW_AT_declaration)) {
            // A trailing ':' means that the scope was there but the function had no name of its
            // own.
            declarations[dwarf_dieoffset(&child)] = name;
          } else if (!name.empty() && name.back() != ':') {
            walk(&child, name + "::", depth + 1);
          }
          break;
        }
        case DW_TAG_lexical_block:
          // Blocks add nothing to the name, so a static inside a nested block appears directly
          // under its function.
          walk(&child, scope, depth + 1);
          break;
        case DW_TAG_variable:
        case DW_TAG_member: {
          const std::string name = qualified(&child, scope);
          if (dwarf_hasattr(&child, DW_AT_declaration)) {
            declarations[dwarf_dieoffset(&child)] = name;
            break;
          }
          // Not a declaration, so this is an ordinary data member: it has an offset in its struct
          // but no address of its own.
          if (tag == DW_TAG_member) break;
          Dwarf_Attribute loc;
          Dwarf_Op* ops = nullptr;
          size_t nops = 0;
          // A location made of a single DW_OP_addr means a fixed address. Locals in registers or
          // on the stack have other expressions and are skipped, as their place depends on the
          // running frame.
          if (!dwarf_attr(&child, DW_AT_location, &loc) ||
              dwarf_getlocation(&loc, &ops, &nops) != 0 || nops != 1 || ops[0].atom != DW_OP_addr)
            break;
          Dwarf_Attribute ext;
          // The integrating lookup matters here: an out-of-class definition may carry
          // DW_AT_external on its declaration alone.
          add(name, static_cast<uint32_t>(ops[0].number), &child,
              dwarf_attr_integrate(&child, DW_AT_external, &ext) != nullptr);
          break;
        }
        default:
          break;
      }
    } while (dwarf_siblingof(&child, &child) == 0);
  }

  void index() {
    if (indexed || !dbg) return;
    // Set before the walk, so the whole debug data is traversed once at most, however many
    // expressions follow.
    indexed = true;
    for (Dwarf_Die cu : units()) walk(&cu, "", 0);
  }

  // Tries the address table first and falls back to a scan over the units, which is slower but
  // does not need that table.
  bool find_unit(uint32_t address, Dwarf_Die& cu) {
    if (dwarf_addrdie(dbg, address, &cu)) return true;
    // No .debug_aranges for this unit: look at every unit's ranges.
    for (Dwarf_Die u : units()) {
      if (dwarf_haspc(&u, address) == 1) {
        cu = u;
        return true;
      }
    }
    return false;
  }
};

DebugInfo::DebugInfo(const std::string& elf_path) : impl_(std::make_unique<Impl>()) {
  impl_->fd = open(elf_path.c_str(), O_RDONLY | O_CLOEXEC);
  // Opening does not throw. If the file or its DWARF data cannot be read, `dbg` stays null,
  // available() returns false and the queries return nothing.
  if (impl_->fd < 0) return;
  impl_->dbg = dwarf_begin(impl_->fd, DWARF_C_READ);
}

// Defined here because unique_ptr needs the complete Impl to delete it.
DebugInfo::~DebugInfo() = default;

bool DebugInfo::available() const { return impl_->dbg != nullptr; }

// Nothing is returned when no unit covers the address. Otherwise file, line and function are
// filled in independently, and what is unknown stays empty.
std::optional<SourceLocation> DebugInfo::locate(uint32_t address) const {
  if (!impl_->dbg) return std::nullopt;
  Dwarf_Die cu;
  if (!impl_->find_unit(address, cu)) return std::nullopt;
  SourceLocation loc;
  if (Dwarf_Line* line = dwarf_getsrc_die(&cu, address)) {
    const char* file = dwarf_linesrc(line, nullptr, nullptr);
    int n = 0;
    if (file && dwarf_lineno(line, &n) == 0) {
      loc.file = base_name(file);
      loc.line = n;
    }
  }
  Dwarf_Die* scopes = nullptr;
  const int count = dwarf_getscopes(&cu, address, &scopes);
  // Scopes come innermost first, so the first named function wins; for inlined code that is the
  // inlined function, not the one it was inlined into. A negative count on failure skips the loop.
  for (int i = 0; i < count; ++i) {
    const int tag = dwarf_tag(&scopes[i]);
    if (tag != DW_TAG_subprogram && tag != DW_TAG_inlined_subroutine) continue;
    Dwarf_Attribute a;
    const char* linkage = nullptr;
    // The linkage name is preferred since it demangles to the full name with namespaces and
    // parameters; C functions have none and use their plain name. The second attribute is the
    // older vendor spelling of the first.
    if (dwarf_attr_integrate(&scopes[i], DW_AT_linkage_name, &a) ||
        dwarf_attr_integrate(&scopes[i], DW_AT_MIPS_linkage_name, &a))
      linkage = dwarf_formstring(&a);
    if (linkage) {
      loc.function = demangle(linkage);
    } else if (const char* n = die_name(&scopes[i])) {
      loc.function = n;
    }
    if (!loc.function.empty()) break;
  }
  // libdw allocates the scope array and the caller frees it; it is still null if nothing was
  // found.
  std::free(scopes);
  return loc;
}

// Fills `error` whenever it returns nothing. Target memory is read just to follow pointers, so an
// expression made of '.' and array indexes resolves without calling `read`.
std::optional<DebugInfo::Object> DebugInfo::resolve(const std::string& expression,
                                                    const Reader& read, std::string& error) const {
  if (!impl_->dbg) {
    error = "no debug information to resolve '" + expression + "'";
    return std::nullopt;
  }
  impl_->index();
  // The variable's name runs up to the first '.', '[' or "->" outside
  // "(anonymous namespace)".
  std::size_t end = 0;
  const std::string anon = kAnonymous;
  while (end < expression.size()) {
    if (expression.compare(end, anon.size(), anon) == 0) {
      end += anon.size();
      continue;
    }
    const char c = expression[end];
    if (c == '.' || c == '[' || (c == '-' && expression.compare(end, 2, "->") == 0)) break;
    ++end;
  }
  const std::string name = expression.substr(0, end);
  // The exact name comes first, so a full "(anonymous namespace)" path can pick one of several
  // variables that share a plain name.
  auto it = impl_->variables.find(name);
  if (it == impl_->variables.end()) {
    it = impl_->plain_variables.find(without_anonymous(name));
    if (it == impl_->plain_variables.end()) {
      error = impl_->removed.count(without_anonymous(name))
                  ? "'" + name + "' is not in the image (the linker removed it: nothing uses it)"
                  : "no variable '" + name + "'";
      return std::nullopt;
    }
  }
  Object obj;
  obj.name = name;
  obj.address = it->second.address;
  obj.type = it->second.type;
  Dwarf_Die type;
  if (!obj.type || !dwarf_offdie(impl_->dbg, obj.type, &type)) {
    error = "'" + name + "' has no type in the debug information";
    return std::nullopt;
  }

  std::size_t at = end;
  // At the top of each turn obj.name, obj.address, obj.dimension and `type` describe the part of
  // the expression handled so far. Each step has to update them together, as the messages and the
  // next step depend on them.
  while (at < expression.size()) {
    Dwarf_Die t;
    if (!peel(type, t)) {
      error = "'" + obj.name + "' has an incomplete type";
      return std::nullopt;
    }
    const int tag = dwarf_tag(&t);
    const bool arrow = expression.compare(at, 2, "->") == 0;
    if (expression[at] == '.' || arrow) {
      at += arrow ? 2 : 1;
      std::size_t stop = at;
      while (
          stop < expression.size() &&
          (std::isalnum(static_cast<unsigned char>(expression[stop])) || expression[stop] == '_'))
        ++stop;
      const std::string field = expression.substr(at, stop - at);
      if (field.empty()) {
        error = "a field name must follow '" + obj.name + (arrow ? "->'" : ".'");
        return std::nullopt;
      }
      // The type whose fields are searched: the current one for '.', the pointed-to one for "->".
      Dwarf_Die target = type;
      if (arrow) {
        if (tag != DW_TAG_pointer_type || !attr_die(&t, DW_AT_type, target)) {
          error = "'" + obj.name + "' is not a pointer to a struct";
          return std::nullopt;
        }
        uint8_t b[4];
        if (!read(obj.address, b, 4)) {
          error = "'" + obj.name + "' is not readable";
          return std::nullopt;
        }
        // From here on the address is that of the pointee; the field's offset is added to it
        // below.
        obj.address = static_cast<uint32_t>(little_endian(b, 4));
      } else if (tag == DW_TAG_pointer_type) {
        error = "'" + obj.name + "' is a pointer: use '->'";
        return std::nullopt;
      }
      Dwarf_Die member, aggregate;
      uint64_t offset = 0;
      bool bitfield = false;
      const int atag = peel(target, aggregate) ? dwarf_tag(&aggregate) : 0;
      if (atag != DW_TAG_structure_type && atag != DW_TAG_class_type && atag != DW_TAG_union_type) {
        error = "'" + obj.name +
                (arrow ? "' does not point to a struct (" : "' is not a struct (") +
                type_name(target) + ")";
        return std::nullopt;
      }
      if (!find_member(&target, field, member, offset, bitfield)) {
        error = "'" + obj.name + "' (" + type_name(target) + ") has no field '" + field + "'";
        return std::nullopt;
      }
      // An Object is an address and a size in whole bytes, which cannot describe a bit-field.
      // Reading the enclosing struct shows it, as struct_value() extracts the bits.
      if (bitfield) {
        error = "'" + obj.name + "." + field + "' is a bit-field: read '" + obj.name + "'";
        return std::nullopt;
      }
      obj.name += (arrow ? "->" : ".") + field;
      obj.address += static_cast<uint32_t>(offset);
      type = member;
      obj.dimension = 0;
      at = stop;
      continue;
    }
    if (expression[at] == '[') {
      const std::size_t close = expression.find(']', at);
      // A missing ']' leaves `digits` empty and so ends in the malformed-index error, which keeps
      // `close + 1` below from being used with npos.
      const std::string digits =
          close == std::string::npos ? "" : expression.substr(at + 1, close - at - 1);
      char* digits_end = nullptr;
      // Base 0 accepts hex and octal as well: 0x10 is 16 and 010 is 8. Anything left after the
      // number makes the index malformed.
      const unsigned long long index =
          digits.empty() ? 0 : std::strtoull(digits.c_str(), &digits_end, 0);
      if (digits.empty() || *digits_end || digits[0] == '-') {
        error = "malformed index in '" + expression + "'";
        return std::nullopt;
      }
      Dwarf_Die elem;
      if (tag == DW_TAG_array_type && attr_die(&t, DW_AT_type, elem)) {
        const std::vector<uint64_t> dims = array_dims(&t);
        const std::size_t d = static_cast<std::size_t>(obj.dimension);
        // A dimension of 0 means the length is unknown, as with a flexible array member, so no
        // bound is checked.
        if (d < dims.size() && dims[d] && index >= dims[d]) {
          error = "index " + std::to_string(index) + " is past the end of '" + obj.name + "' (" +
                  std::to_string(dims[d]) + " elements)";
          return std::nullopt;
        }
        if (d + 1 < dims.size()) {
          // For int16_t m[3][4] at 0x20000000, m[1] adds 1 * 8 and moves to dimension 1. A
          // following [2] takes the branch below and adds 2 * 2, giving 0x2000000C.
          obj.address += static_cast<uint32_t>(index * type_size(t, obj.dimension + 1));
          ++obj.dimension;  // the same array type, one dimension in
        } else {
          obj.address += static_cast<uint32_t>(index * type_size(elem));
          type = elem;
          obj.dimension = 0;
        }
      } else if (tag == DW_TAG_pointer_type && attr_die(&t, DW_AT_type, elem)) {
        uint8_t b[4];
        if (!read(obj.address, b, 4)) {
          error = "'" + obj.name + "' is not readable";
          return std::nullopt;
        }
        // Indexing a pointer starts from the address it holds, not from where it is stored: a
        // uint32_t pointer holding 0x20000100 gives 0x20000108 for [2]. The debug data has no
        // length for it, so there is no bound to check.
        obj.address = static_cast<uint32_t>(little_endian(b, 4) + index * type_size(elem));
        type = elem;
        obj.dimension = 0;
      } else {
        error = "'" + obj.name + "' is neither an array nor a pointer";
        return std::nullopt;
      }
      obj.name += "[" + digits + "]";
      at = close + 1;
      continue;
    }
    error = "unexpected '" + expression.substr(at) + "' in '" + expression + "'";
    return std::nullopt;
  }
  // `type` may have moved on from the variable's own type. For a partly indexed array it is still
  // the whole array, so size and name need the dimension as well.
  obj.type = dwarf_dieoffset(&type);
  obj.size = type_size(type, obj.dimension);
  obj.type_name = type_name(type, obj.dimension);
  return obj;
}

std::optional<TypedValue> DebugInfo::value(const Object& object, const Reader& read) const {
  Dwarf_Die type;
  if (!impl_->dbg || !dwarf_offdie(impl_->dbg, object.type, &type)) return std::nullopt;
  const uint64_t n = std::min<uint64_t>(object.size, kMaxObjectBytes);
  std::vector<uint8_t> bytes(n);
  // An object of size 0 is not read at all; a failed read returns nothing instead of a partly
  // filled value.
  if (n && !read(object.address, bytes.data(), static_cast<uint32_t>(n))) return std::nullopt;
  Decoder d;
  // Passes the capped length, so the decoder's limits match the buffer even when object.size is
  // larger.
  return d.decode(type, object.dimension, bytes.data(), n, 0);
}

}  // namespace f411
