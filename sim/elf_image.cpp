/*
 * Reads a 32-bit ARM executable through libelf into an ElfImage: the entry point, the bytes to
 * load, and symbol tables by name and by address. load_elf() checks the file and its segments
 * before it looks at symbols, and throws ElfError when the image cannot be used. Symbols are
 * optional: without a symbol table the image still loads, and function_at() and find_function()
 * then find nothing.
 */
#include "elf_image.h"

#include <cxxabi.h>
#include <fcntl.h>
#include <gelf.h>
#include <libelf.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "simulator.h"

namespace f411 {

namespace {

// A name that is not a mangled C++ name, such as a plain C function's, comes back unchanged. The
// demangler allocates its result with malloc, hence std::free as the deleter.
std::string demangle(const std::string& name) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> d(
      abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status), std::free);
  return status == 0 && d ? std::string(d.get()) : name;
}

// Releases both resources on every exit from load_elf(), including its throws. The ELF descriptor
// ends before the file descriptor it reads from is closed.
struct ElfHandle {
  int fd = -1;
  Elf* elf = nullptr;
  ~ElfHandle() {
    if (elf) elf_end(elf);
    if (fd >= 0) close(fd);
  }
};

constexpr uint32_t kFlashBase = 0x08000000, kFlashSize = 512 * 1024;

}  // namespace

// Bit 0, the Thumb bit, is dropped, as it is in the map's keys. upper_bound() finds the first
// function after the address, so the candidate is the one before it. A function at 0x08000100 of
// size 0x20 covers up to 0x0800011F; one of size 0 matches its start address only. Returns an
// empty string when nothing matches.
std::string ElfImage::function_at(uint32_t address) const {
  address &= ~1u;
  auto it = functions.upper_bound(address);
  if (it == functions.begin()) return "";
  --it;
  const uint32_t start = it->first, size = it->second.second;
  if (address >= start && (address < start + size || (size == 0 && address == start)))
    return it->second.first;
  return "";
}

// Accepts the raw symbol name, the full demangled signature, or the demangled name without its
// parameters: "foo" matches "foo(int)". Among overloads the lowest address wins, as the map is
// walked in address order. start and size are left untouched on failure.
bool ElfImage::find_function(const std::string& name, uint32_t& start, uint32_t& size) const {
  for (const auto& [addr, fn] : functions) {
    if (fn.first == name || demangle(fn.first) == name ||
        demangle(fn.first).rfind(name + "(", 0) == 0) {
      start = addr;
      size = fn.second;
      return true;
    }
  }
  return false;
}

ElfImage load_elf(const std::string& path) {
  if (elf_version(EV_CURRENT) == EV_NONE) throw ElfError("libelf initialisation failed");
  ElfHandle h;
  // Only a regular file: a FIFO or a device would block the open or the read.
  // O_NONBLOCK keeps the open from waiting if the path changes meanwhile;
  // fstat checks what was opened.
  struct stat st;
  if (stat(path.c_str(), &st) != 0)
    throw ElfError("cannot open '" + path + "': " + std::strerror(errno));
  if (!S_ISREG(st.st_mode)) throw ElfError("'" + path + "' is not a regular file");
  h.fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (h.fd < 0) throw ElfError("cannot open '" + path + "': " + std::strerror(errno));
  if (fstat(h.fd, &st) != 0 || !S_ISREG(st.st_mode))
    throw ElfError("'" + path + "' is not a regular file");
  h.elf = elf_begin(h.fd, ELF_C_READ, nullptr);
  if (!h.elf || elf_kind(h.elf) != ELF_K_ELF) throw ElfError("'" + path + "' is not an ELF file");
  GElf_Ehdr eh;
  if (!gelf_getehdr(h.elf, &eh)) throw ElfError("'" + path + "' has a damaged ELF header");
  if (eh.e_ident[EI_CLASS] != ELFCLASS32 || eh.e_machine != EM_ARM ||
      eh.e_ident[EI_DATA] != ELFDATA2LSB)
    throw ElfError("'" + path + "' is not a 32-bit little-endian ARM ELF");
  if (eh.e_type != ET_EXEC) throw ElfError("'" + path + "' is not an executable ELF");

  ElfImage img;
  img.entry = static_cast<uint32_t>(eh.e_entry);
  size_t nph = 0;
  if (elf_getphdrnum(h.elf, &nph) != 0) throw ElfError("'" + path + "' has no program headers");
  bool in_flash = false;
  Elf_Data* raw = nullptr;
  size_t file_size = 0;
  char* file = elf_rawfile(h.elf, &file_size);
  (void)raw;
  for (size_t i = 0; i < nph; ++i) {
    GElf_Phdr ph;
    if (!gelf_getphdr(h.elf, static_cast<int>(i), &ph)) continue;
    // Segments with no bytes in the file, such as zero-initialised data, have nothing to load.
    if (ph.p_type != PT_LOAD || ph.p_filesz == 0) continue;
    if (ph.p_offset + ph.p_filesz > file_size)
      throw ElfError("'" + path + "' is truncated: a segment lies beyond the end of the file");
    ElfSegment seg;
    // The physical address is where the bytes are stored, so initial values of RAM variables land
    // in flash for the startup code to copy.
    seg.paddr = static_cast<uint32_t>(ph.p_paddr);
    seg.bytes.assign(file + ph.p_offset, file + ph.p_offset + ph.p_filesz);
    // One segment lying wholly in flash is enough; the others are kept wherever they load.
    if (seg.paddr >= kFlashBase && seg.paddr + seg.bytes.size() <= kFlashBase + kFlashSize)
      in_flash = true;
    img.segments.push_back(std::move(seg));
  }
  if (!in_flash)
    throw ElfError("'" + path + "' has no loadable segment in flash (0x08000000-0x0807ffff)");
  const uint32_t entry = img.entry & ~1u;
  if (entry < kFlashBase || entry >= kFlashBase + kFlashSize) {
    char msg[64];
    std::snprintf(msg, sizeof msg, "0x%08x", img.entry);
    throw ElfError("'" + path + "': entry point " + msg + " is outside flash");
  }

  Elf_Scn* scn = nullptr;
  while ((scn = elf_nextscn(h.elf, scn)) != nullptr) {
    GElf_Shdr sh;
    if (!gelf_getshdr(scn, &sh) || sh.sh_type != SHT_SYMTAB) continue;
    Elf_Data* data = elf_getdata(scn, nullptr);
    if (!data) continue;
    // An entry size of 0 would divide by zero, so such a table counts as empty.
    const size_t count = sh.sh_entsize ? sh.sh_size / sh.sh_entsize : 0;
    for (size_t i = 0; i < count; ++i) {
      GElf_Sym sym;
      if (!gelf_getsym(data, static_cast<int>(i), &sym)) continue;
      const char* name = elf_strptr(h.elf, sh.sh_link, sym.st_name);
      if (!name || !*name || name[0] == '$') continue;  // mapping symbols
      const int type = GELF_ST_TYPE(sym.st_info);
      if (type != STT_FUNC && type != STT_OBJECT && type != STT_NOTYPE) continue;
      ElfSymbol s{static_cast<uint32_t>(sym.st_value), static_cast<uint32_t>(sym.st_size),
                  type == STT_FUNC};
      if (s.function) s.value &= ~1u;
      // Prefer global definitions over local ones of the same name.
      const bool global = GELF_ST_BIND(sym.st_info) != STB_LOCAL;
      // A local symbol only takes a name that is still free, while a global one replaces whatever
      // is there.
      if (global || !img.symbols.count(name)) img.symbols[name] = s;
      if (s.function) {
        auto& slot = img.functions[s.value];
        // Aliases share one address: the first name stays unless a global one follows, so the last
        // global wins.
        if (slot.first.empty() || global) slot = {name, s.size};
      }
    }
  }
  return img;
}

}  // namespace f411
