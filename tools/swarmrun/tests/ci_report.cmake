# The reader of swarmrun's JUnit reports, as CI reads them (xmllint and junitparser).
get_property(targets DIRECTORY PROPERTY BUILDSYSTEM_TARGETS)
list(FILTER targets INCLUDE REGEX "^swarmrun_e2e_.*test$")
foreach(target ${targets})
  target_compile_definitions(${target} PRIVATE READ_REPORT="${dir}/read_report.py")
endforeach()
