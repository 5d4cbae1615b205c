# Test registration. Every test binary is a GoogleTest program whose cases ctest lists one by one,
# labelled:
#   unit         pure logic, no files outside a temporary folder, no processes
#   integration  real files, real processes, the engines, loopback servers
#   desktop      needs the session of scripts/ci-session (X server, session bus, PulseAudio, keyring)
#   ui           the pages in a real browser
find_package(GTest REQUIRED)
include(GoogleTest)
enable_testing()

# nuvra_add_test(<name> LABEL <label> SOURCES <files...> [LIBRARIES <targets...>] [ENGINES])
# ENGINES links the speech and language engines and their runtime.
function(nuvra_add_test name)
  cmake_parse_arguments(T "ENGINES" "LABEL" "SOURCES;LIBRARIES" ${ARGN})
  if(NOT T_LABEL)
    message(FATAL_ERROR "nuvra_add_test(${name}): LABEL is required")
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE GTest::gtest_main GTest::gmock ${T_LIBRARIES})
  nuvra_target_warnings(${name})
  if(T_ENGINES)
    nuvra_link_engines(${name})
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS ${T_LABEL} ENVIRONMENT "${NUVRA_SANITIZER_ENVIRONMENT}")
endfunction()
