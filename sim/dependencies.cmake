# The outside packages of the simulator library, in one place for the two
# trees that build it: sim/CMakeLists.txt and the fuzz tree (tests/fuzz).
# Sets F411_SIM_LIBRARIES (to link) and LIBELF_INCLUDE_DIR.
find_package(PkgConfig REQUIRED)
pkg_check_modules(UNICORN REQUIRED IMPORTED_TARGET unicorn)
pkg_check_modules(LIBDW REQUIRED IMPORTED_TARGET libdw)
find_package(nlohmann_json 3 REQUIRED)
find_path(LIBELF_INCLUDE_DIR NAMES libelf.h gelf.h REQUIRED)
find_library(LIBELF_LIBRARY NAMES elf REQUIRED)
set(F411_SIM_LIBRARIES PkgConfig::UNICORN PkgConfig::LIBDW ${LIBELF_LIBRARY}
                       nlohmann_json::nlohmann_json)
