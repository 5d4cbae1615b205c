# AddressSanitizer + UndefinedBehaviorSanitizer for every target of the build. Undefined behaviour
# stops the program so that a test fails instead of printing a warning nobody reads.
if(NUVRA_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
  # Line tables are all a sanitizer report needs (file:line in every frame), and compile a fifth faster
  # than full debug information.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    add_compile_options(-gline-tables-only)
  endif()
  # LeakSanitizer reports allocations that fontconfig and JavaScriptCore keep for the process's
  # lifetime. (One variable only: see nuvra_add_test.)
  set(NUVRA_SANITIZER_ENVIRONMENT "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/cmake/lsan.supp")
else()
  set(NUVRA_SANITIZER_ENVIRONMENT "")
endif()
