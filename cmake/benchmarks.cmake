# Benchmarks are Google Benchmark programs in bench/. The normal build compiles them so that they keep
# building; nothing runs them but a developer: build/bench/<name> [--benchmark_filter=...].
# With NUVRA_BENCHMARKS OFF they stay targets, built on request (target nuvra-benchmarks builds them all).
find_package(benchmark REQUIRED)
add_custom_target(nuvra-benchmarks)

# nuvra_add_benchmark(<name> SOURCES <files...> [LIBRARIES <targets...>] [ENGINES])
# ENGINES links the speech and language engines and their runtime.
function(nuvra_add_benchmark name)
  cmake_parse_arguments(B "ENGINES" "" "SOURCES;LIBRARIES" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE benchmark::benchmark ${B_LIBRARIES})
  nuvra_target_warnings(${name})
  if(B_ENGINES)
    nuvra_link_engines(${name})
  endif()
  add_dependencies(nuvra-benchmarks ${name})
  if(NOT NUVRA_BENCHMARKS)
    set_target_properties(${name} PROPERTIES EXCLUDE_FROM_ALL ON)
  endif()
endfunction()
