// The firmware ELF's DWARF debug information, read with elfutils' libdw:
// the function and source line of an address, and variables by their C or
// C++ name with their type, to print their values as the program sees them.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace f411 {

struct SourceLocation {
  std::string function;  // innermost function, inlined ones included ("" when unknown)
  std::string file;      // base name of the source file ("" when no line info)
  int line = 0;
  // "function (file:line)", or what of it is known.
  std::string text() const;
};

// A value of the program, decoded by its debug type.
struct TypedValue {
  enum class Kind { kScalar, kArray, kStruct };
  Kind kind = Kind::kScalar;
  std::string text;       // scalar: as C would print it (enum names, pointers in hex)
  nlohmann::json scalar;  // scalar: its JSON value
  std::vector<std::pair<std::string, TypedValue>> children;  // fields, or elements ("" names)
  uint64_t elements = 0;  // array: total count (children may hold fewer)

  // C-like text: 1.5, -3, true, HAL_OK, 0x20000100, "text", {a = 1, b = {2, 3}}.
  std::string format(std::size_t max_elements = 64) const;
  // JSON: numbers, booleans, strings (enums, pointers, char arrays), arrays, objects.
  nlohmann::json to_json() const;
};

class DebugInfo {
 public:
  // Reads the ELF at path. Without DWARF (or an unreadable file) every
  // query answers nothing; available() tells.
  explicit DebugInfo(const std::string& elf_path);
  ~DebugInfo();
  DebugInfo(const DebugInfo&) = delete;
  DebugInfo& operator=(const DebugInfo&) = delete;

  bool available() const;

  // Function and line of a code address; nullopt outside every unit.
  std::optional<SourceLocation> locate(uint32_t address) const;

  // Guest memory as the program sees it; false when unreadable.
  using Reader = std::function<bool(uint32_t address, uint8_t* out, uint32_t length)>;

  // A variable or a part of one.
  struct Object {
    std::string name;  // as resolved, e.g. "huart2.Init.BaudRate"
    uint32_t address = 0;
    uint64_t size = 0;      // bytes
    uint64_t type = 0;      // the DWARF type's offset (0: no type known)
    std::string type_name;  // as C writes it: "uint32_t", "float[4]", "UART_HandleTypeDef"
    int dimension = 0;      // of a multi-dimensional array type: the first one left
  };
  // Resolves an expression: a variable (`x`, `ns::x`, `function::static_local`,
  // a name inside an anonymous namespace without the namespace), then any
  // number of `.field`, `[index]` and `->field` (which reads the pointer
  // through `read`). nullopt with a one-line reason in `error`.
  std::optional<Object> resolve(const std::string& expression, const Reader& read,
                                std::string& error) const;
  // The object's bytes decoded by its type; nullopt when unreadable.
  std::optional<TypedValue> value(const Object& object, const Reader& read) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace f411
