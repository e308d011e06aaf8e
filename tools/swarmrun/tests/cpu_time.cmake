# The benchmark's timer, which tells swarmrun's own CPU time from its runners'.
add_executable(${tool}_cpu_time ${dir}/cpu_time.cpp)
set_target_properties(${tool}_cpu_time PROPERTIES
  OUTPUT_NAME cpu_time
  RUNTIME_OUTPUT_DIRECTORY ${binary_dir})
