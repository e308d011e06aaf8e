# symset's tests patch copies of swarmrun's linked test ROM (target swarmrun_testrom).
get_property(targets DIRECTORY PROPERTY BUILDSYSTEM_TARGETS)
list(FILTER targets INCLUDE REGEX "^symset_.*test$")
foreach(target ${targets})
  add_dependencies(${target} swarmrun_testrom)
  target_compile_definitions(${target} PRIVATE
    TESTROM_ELF="${CMAKE_BINARY_DIR}/tools/swarmrun/testrom.elf")
endforeach()
