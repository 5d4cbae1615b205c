# Coverage-guided fuzzing with libFuzzer. NUVRA_FUZZ=ON goes with clang and NUVRA_SANITIZE=ON (scripts/test
# configures build-asan/ so): everything is built with the coverage instrumentation libFuzzer feeds on,
# under the sanitizers, and the fuzz/ folders of core/, app/ and worker/ add one fuzz target per parser
# of outside bytes.
if(NUVRA_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang" OR NOT NUVRA_SANITIZE)
    message(FATAL_ERROR "NUVRA_FUZZ needs clang and NUVRA_SANITIZE: configure with "
                        "-DCMAKE_CXX_COMPILER=clang++-19 -DNUVRA_SANITIZE=ON")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# Seconds each fuzz target runs under ctest (label fuzz).
set(NUVRA_FUZZ_SECONDS 5 CACHE STRING "How long ctest runs each fuzz target")

# nuvra_add_fuzzer(<name> SOURCES <files...> [LIBRARIES <targets...>] [ENGINES])
# The target defines LLVMFuzzerTestOneInput; ctest runs it for NUVRA_FUZZ_SECONDS from an empty corpus.
# ENGINES links the speech and language engines and their runtime (for targets linking a library that
# uses them). Every fuzz target is also a dependency of nuvra-fuzzers.
function(nuvra_add_fuzzer name)
  cmake_parse_arguments(F "ENGINES" "" "SOURCES;LIBRARIES" ${ARGN})
  add_executable(${name} ${F_SOURCES})
  target_link_libraries(${name} PRIVATE ${F_LIBRARIES})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  nuvra_target_warnings(${name})
  if(F_ENGINES)
    nuvra_link_engines(${name})
  endif()
  add_test(NAME ${name}
    COMMAND ${name} -max_total_time=${NUVRA_FUZZ_SECONDS} -print_final_stats=1)
  set_tests_properties(${name} PROPERTIES LABELS fuzz)
  if(NOT TARGET nuvra-fuzzers)
    add_custom_target(nuvra-fuzzers)
  endif()
  add_dependencies(nuvra-fuzzers ${name})
endfunction()
