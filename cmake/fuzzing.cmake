# Coverage-guided fuzzing with libFuzzer. NUVRA_FUZZ=ON needs clang (scripts/test configures
# build-fuzz/ with clang-19) and builds only the platform-free core and its fuzz targets, everything
# instrumented and under AddressSanitizer + UndefinedBehaviorSanitizer.
if(NUVRA_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "NUVRA_FUZZ needs clang: configure with -DCMAKE_CXX_COMPILER=clang++-19")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# Seconds each fuzz target runs under ctest (label fuzz).
set(NUVRA_FUZZ_SECONDS 20 CACHE STRING "How long ctest runs each fuzz target")

# nuvra_add_fuzzer(<name> SOURCES <files...> [LIBRARIES <targets...>])
# The target defines LLVMFuzzerTestOneInput; ctest runs it for NUVRA_FUZZ_SECONDS from an empty corpus.
function(nuvra_add_fuzzer name)
  cmake_parse_arguments(F "" "" "SOURCES;LIBRARIES" ${ARGN})
  add_executable(${name} ${F_SOURCES})
  target_link_libraries(${name} PRIVATE ${F_LIBRARIES})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  nuvra_target_warnings(${name})
  add_test(NAME ${name}
    COMMAND ${name} -max_total_time=${NUVRA_FUZZ_SECONDS} -print_final_stats=1)
  set_tests_properties(${name} PROPERTIES LABELS fuzz)
endfunction()
