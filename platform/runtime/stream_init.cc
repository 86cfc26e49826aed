// Start-up of the standard streams for the firmware: std::cout over stdout
// and a classic "C" locale holding only the facets narrow output uses
// (ctype<char>, numpunct<char>, num_put<char>).
//
// The toolchain's own start-up constructs all eight standard streams and a
// classic locale with every standard facet, narrow and wide, in both string
// ABIs; their virtual tables keep money, time, messages, collation, the wide
// facets and their C-library support in the image: over 100 KB of flash and
// about 5 KB of RAM the firmware never uses. These definitions take the
// place of those of the library's locale and stream start-up units, which
// are then not linked. Everything else (the stream classes, num_put's
// formatting over the C library's printf) is the library's own, so the text
// a stream writes is unchanged.
//
// Not set up: std::cin, std::cerr, std::clog and the wide streams (the
// firmware writes its error text through C's stderr), std::locale::global
// with a named locale, and any facet but the three above; use_facet of
// another facet fails as it does for a facet missing from any locale.
//
// Built with the copy-on-write string ABI (_GLIBCXX_USE_CXX11_ABI=0): the
// library's num_put<char> reads the decimal point through that ABI's
// numpunct<char>.
#include <cstdio>
#include <ext/stdio_sync_filebuf.h>
#include <locale>
#include <new>
#include <ostream>

namespace {

// Static storage for an object built in place at start-up and never
// destroyed (no constructor or destructor of its own runs).
template <typename T>
struct Storage {
  alignas(T) unsigned char bytes[sizeof(T)];
  void* get() { return bytes; }
};

// Slots for facet ids: ids are numbered in the order facets are first
// looked up, these three first, then the few others the stream classes ask
// after (has_facet checks the bound; caches are kept only for numpunct).
constexpr size_t kFacetSlots = 8;

const std::locale::facet* facet_slots[kFacetSlots];
const std::locale::facet* cache_slots[kFacetSlots];
char c_name[2] = "C";

Storage<std::locale::_Impl> c_locale_impl;
Storage<std::locale> c_locale;
Storage<std::ctype<char>> ctype_c;
Storage<std::__numpunct_cache<char>> numpunct_cache_c;
Storage<std::numpunct<char>> numpunct_c;
Storage<std::num_put<char>> num_put_c;

Storage<__gnu_cxx::stdio_sync_filebuf<char>> cout_buf;

}  // namespace

// std::locale::_S_twinned_facets, the pairs of facet ids the two string ABIs
// share (the library's facet installation reads it): none here, as this
// locale holds one ABI's facets only. Declared by <locale> for the other
// ABI alone, hence the symbol name.
extern "C++" const void* const locale_twinned_facets[2] __asm__("_ZNSt6locale17_S_twinned_facetsE");
const void* const locale_twinned_facets[2] = {nullptr, nullptr};

namespace std {

// As <iostream> declares it; that header is not included here, as it would
// add one more Init object to this unit.
extern ostream cout;

// The classic locale: refs references held by the classic and global
// locale pointers, so it is never freed.
locale::_Impl::_Impl(size_t refs) throw()
    : _M_refcount(static_cast<_Atomic_word>(refs)),
      _M_facets(facet_slots),
      _M_facets_size(kFacetSlots),
      _M_caches(cache_slots),
      _M_names(nullptr) {
  static char* names[_S_categories_size];
  names[0] = c_name;
  _M_names = names;

  // Reference count 1: a facet of the classic locale is never deleted.
  _M_init_facet_unchecked(new (ctype_c.get()) std::ctype<char>(nullptr, false, 1));
  auto* numpunct_cache = new (numpunct_cache_c.get()) __numpunct_cache<char>(2);
  _M_init_facet_unchecked(new (numpunct_c.get()) std::numpunct<char>(numpunct_cache, 1));
  _M_init_facet_unchecked(new (num_put_c.get()) std::num_put<char>(1));
  _M_caches[std::numpunct<char>::id._M_id()] = numpunct_cache;
}

void locale::_S_initialize_once() throw() {
  // One reference for _S_classic, one for _S_global.
  _S_classic = new (c_locale_impl.get()) _Impl(2);
  _S_global = _S_classic;
  new (c_locale.get()) locale(_S_classic);
}

void locale::_S_initialize() {
  if (!_S_classic) _S_initialize_once();
}

const locale& locale::classic() {
  _S_initialize();
  return *static_cast<const locale*>(c_locale.get());
}

// The library's locale copies and destructors count no references to the
// classic locale; these follow suit.
locale::locale() throw() : _M_impl(nullptr) {
  _S_initialize();
  if (_S_global != _S_classic) _S_global->_M_add_reference();
  _M_impl = _S_global;
}

// Replaces the global locale with `other` (the C library's locale stays
// "C"); returns the previous one.
locale locale::global(const locale& other) {
  _S_initialize();
  _Impl* const old = _S_global;
  if (other._M_impl != _S_classic) other._M_impl->_M_add_reference();
  _S_global = other._M_impl;
  // The reference the global pointer held passes to the returned locale.
  return locale(old);
}

// The streams are built by the first Init (the one <iostream> places in each
// unit that includes it); the count stays above one from then on, so later
// Init objects neither rebuild nor flush them.
ios_base::Init::Init() {
  if (_S_refcount++ == 0) {
    _S_synced_with_stdio = true;
    auto* buf = new (cout_buf.get()) __gnu_cxx::stdio_sync_filebuf<char>(stdout);
    new (&cout) ostream(buf);
    ++_S_refcount;
  }
}

ios_base::Init::~Init() {
  if (_S_refcount-- == 2) cout.flush();
}

}  // namespace std
