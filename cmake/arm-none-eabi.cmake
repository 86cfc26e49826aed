# Cross toolchain for the STM32F411 (Cortex-M4F, hard-float ABI), Debian's
# arm-none-eabi GCC with newlib-nano.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR arm)

set(CMAKE_C_COMPILER arm-none-eabi-gcc)
set(CMAKE_CXX_COMPILER arm-none-eabi-g++)
set(CMAKE_ASM_COMPILER arm-none-eabi-gcc)
set(CMAKE_OBJCOPY arm-none-eabi-objcopy)
set(CMAKE_SIZE arm-none-eabi-size)
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

set(F411_CPU_FLAGS "-mcpu=cortex-m4 -mthumb -mfpu=fpv4-sp-d16 -mfloat-abi=hard")
set(F411_COMMON_FLAGS "${F411_CPU_FLAGS} -ffunction-sections -fdata-sections -ffp-contract=off")

set(CMAKE_C_FLAGS_INIT "${F411_COMMON_FLAGS}")
set(CMAKE_CXX_FLAGS_INIT "${F411_COMMON_FLAGS} -fno-exceptions -fno-rtti -fno-threadsafe-statics")
set(CMAKE_ASM_FLAGS_INIT "${F411_CPU_FLAGS} -x assembler-with-cpp")
# Debug (build/fw-debug): optimised for debugging, with macro information.
set(CMAKE_C_FLAGS_DEBUG_INIT "-Og -g3")
set(CMAKE_CXX_FLAGS_DEBUG_INIT "-Og -g3")
set(CMAKE_ASM_FLAGS_DEBUG_INIT "-g3")
set(CMAKE_EXE_LINKER_FLAGS_INIT "${F411_CPU_FLAGS} --specs=nano.specs -Wl,--gc-sections")

set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
