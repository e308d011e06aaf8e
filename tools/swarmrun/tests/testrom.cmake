# The stand-in test ROM, a little-endian ELF32 image linked by the host binutils, at
# ${CMAKE_CURRENT_BINARY_DIR}/testrom.elf. Every swarmrun test may read it; symset's tests
# patch copies of it.
find_program(TESTROM_AS as REQUIRED)
find_program(TESTROM_LD ld REQUIRED)
set(testrom_object ${CMAKE_CURRENT_BINARY_DIR}/testrom.o)
set(testrom ${CMAKE_CURRENT_BINARY_DIR}/testrom.elf)
add_custom_command(OUTPUT ${testrom}
  COMMAND ${TESTROM_AS} --32 -o ${testrom_object} ${dir}/testrom.s
  COMMAND ${TESTROM_LD} -m elf_i386 -T ${dir}/testrom.ld -o ${testrom} ${testrom_object}
  DEPENDS ${dir}/testrom.s ${dir}/testrom.ld
  COMMENT "Linking the test ROM"
  VERBATIM)
add_custom_target(swarmrun_testrom ALL DEPENDS ${testrom})

get_property(targets DIRECTORY PROPERTY BUILDSYSTEM_TARGETS)
list(FILTER targets INCLUDE REGEX "^swarmrun_.*test$")
foreach(target ${targets})
  add_dependencies(${target} swarmrun_testrom)
  target_compile_definitions(${target} PRIVATE TESTROM_ELF="${testrom}")
endforeach()
