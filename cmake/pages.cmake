# The pages' own tests, labelled ui and run by npm in ui/ (scripts/build-pages installed its packages):
#   ui-unit     Vitest: the pages' pure logic, and the bridge's wrappers against the core's command
#               table file
#   ui-browser  Playwright in Debian's Chromium: the pages against a stand-in bridge, and against the
#               real core through the test host
# Each runs one npm command for many cases, so each has its own time limit above the default that
# scripts/test gives every other test (ui-browser takes about 7 minutes on two cores).
find_program(NUVRA_NPM npm REQUIRED)

function(nuvra_add_page_tests)
  set(ui "${PROJECT_SOURCE_DIR}/ui")
  add_test(NAME ui-unit COMMAND "${NUVRA_NPM}" run --silent test:unit WORKING_DIRECTORY "${ui}")
  set_tests_properties(ui-unit PROPERTIES LABELS ui TIMEOUT 600
    ENVIRONMENT "NO_COLOR=1;NUVRA_COMMAND_TABLE_FILE=${NUVRA_COMMAND_TABLE_FILE}")
  add_test(NAME ui-browser COMMAND "${NUVRA_NPM}" run --silent test:browser WORKING_DIRECTORY "${ui}")
  set_tests_properties(ui-browser PROPERTIES LABELS ui TIMEOUT 1800 ENVIRONMENT
    "NO_COLOR=1;NUVRA_BAR_PAYLOADS_FILE=${NUVRA_BAR_PAYLOADS_FILE};NUVRA_TEST_HOST=$<TARGET_FILE:nuvra-test-host>;NUVRA_TEST_HOST_BRIDGE=${PROJECT_SOURCE_DIR}/app/tests/host/nuvra_bridge_over_http.js")
endfunction()
