# Our own targets build with strict warnings; third-party headers come in as system includes.
function(nuvra_target_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(NUVRA_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
