# The stand-in test executor that swarmrun's end-to-end tests, demo and benchmark run.
# It runs under stdbuf, whose preloaded library the sanitizer runtime refuses to follow,
# so it is built without the sanitizers.
add_executable(${tool}_fake_executor ${dir}/fake_executor.cpp)
set_target_properties(${tool}_fake_executor PROPERTIES
  OUTPUT_NAME fake_executor
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
  COMPILE_OPTIONS "-Wall;-Wextra;$<$<BOOL:${WERROR}>:-Werror>"
  LINK_OPTIONS "")
foreach(src ${tests})
  get_filename_component(stem ${src} NAME_WE)
  add_dependencies(${tool}_e2e_${stem} ${tool}_fake_executor)
endforeach()
