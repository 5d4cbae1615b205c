# nuvra_glob_sources(<var> [EXCLUDE <folders...>])
# A library's sources: every .cpp below the current folder, in its concern folders at any depth, but
# none of tests/, fuzz/ or the folders named.
function(nuvra_glob_sources var)
  cmake_parse_arguments(G "" "" "EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  foreach(folder tests fuzz ${G_EXCLUDE})
    list(FILTER sources EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${folder}/")
  endforeach()
  set(${var} ${sources} PARENT_SCOPE)
endfunction()

# nuvra_glob_tests(<var> [MATCHING <regex>] [EXCLUDING <regex>])
# The current folder's tests/**/*_test.cpp whose path matches MATCHING and not EXCLUDING.
function(nuvra_glob_tests var)
  cmake_parse_arguments(G "" "MATCHING;EXCLUDING" "" ${ARGN})
  file(GLOB_RECURSE tests CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/tests/*_test.cpp")
  if(G_MATCHING)
    list(FILTER tests INCLUDE REGEX "${G_MATCHING}")
  endif()
  if(G_EXCLUDING)
    list(FILTER tests EXCLUDE REGEX "${G_EXCLUDING}")
  endif()
  set(${var} ${tests} PARENT_SCOPE)
endfunction()

# nuvra_precompile_common_headers(<target>)
# The third-party and standard headers that most files of a large library parse, compiled once for the
# target instead of once per file: JSON and fmt alone take seconds to parse.
function(nuvra_precompile_common_headers target)
  target_precompile_headers(${target} PRIVATE
    <nlohmann/json.hpp> <fmt/format.h>
    <algorithm> <cstdint> <expected> <filesystem> <functional> <map> <memory> <mutex> <optional>
    <span> <string> <string_view> <system_error> <utility> <vector>)
endfunction()
