# f411_image(<name> LINKER_SCRIPT <file> SOURCES <files...> [LIBS <targets...>])
# Builds <name>.elf with a map file and prints its arm-none-eabi-size line.
function(f411_image name)
  cmake_parse_arguments(IMG "" "LINKER_SCRIPT" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${IMG_SOURCES})
  set_target_properties(${name} PROPERTIES SUFFIX ".elf")
  target_link_options(${name} PRIVATE
    -T${IMG_LINKER_SCRIPT}
    -Wl,-Map=$<TARGET_FILE_DIR:${name}>/${name}.map
    -Wl,--print-memory-usage)
  set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${IMG_LINKER_SCRIPT})
  if(IMG_LIBS)
    target_link_libraries(${name} PRIVATE ${IMG_LIBS})
  endif()
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND ${CMAKE_SIZE} $<TARGET_FILE:${name}>
    VERBATIM)
endfunction()
