# The speech and language engines (whisper.cpp, llama.cpp, ggml) live in a private prefix made by
# scripts/bootstrap, together with the newer C and C++ runtime they were built for. A program that
# uses them must start under that runtime's loader and find every library in the prefix first:
#
#   --dynamic-linker=<lib>/ld-linux-x86-64.so.2   the process starts on the prefix's libc
#   --disable-new-dtags -rpath <lib>               DT_RPATH, not DT_RUNPATH: it outranks LD_LIBRARY_PATH
#                                                  and also serves the back ends ggml dlopen()s
#   --no-as-needed                                 keeps libggml-base in NEEDED (libllama's own RUNPATH
#                                                  would otherwise hide it from our RPATH)
#   --allow-shlib-undefined                        the engines need symbols only the prefix's libc has
#
# Never set LD_LIBRARY_PATH or GCONV_PATH for these programs: their children (WebKit's helpers, any
# system tool) would inherit it and load the wrong libc.
if(DEFINED ENV{NUVRA_DEPS_PREFIX})
  set(_nuvra_default_prefix "$ENV{NUVRA_DEPS_PREFIX}")
else()
  set(_nuvra_default_prefix "/opt/nuvra-deps")
endif()
set(NUVRA_ENGINE_PREFIX "${_nuvra_default_prefix}" CACHE PATH "Prefix holding the engines and their runtime")

if(NOT EXISTS "${NUVRA_ENGINE_PREFIX}/usr/include/whisper.h")
  message(FATAL_ERROR "No engines in ${NUVRA_ENGINE_PREFIX}: run scripts/bootstrap first")
endif()
file(REAL_PATH "${NUVRA_ENGINE_PREFIX}/usr/lib/x86_64-linux-gnu" NUVRA_ENGINE_RUNTIME_DIR)
set(NUVRA_GGML_BACKEND_DIR "${NUVRA_ENGINE_RUNTIME_DIR}/ggml/backends0")

list(APPEND CMAKE_PREFIX_PATH "${NUVRA_ENGINE_PREFIX}/usr")
find_package(ggml REQUIRED)
find_package(whisper REQUIRED)
find_package(llama REQUIRED)

# Gives `target` the engines, the start-up helper every engine program calls first
# (nuvra::start_engines), and the private runtime.
function(nuvra_link_engines target)
  target_link_libraries(${target} PRIVATE nuvra-engines whisper llama ggml::ggml ggml::ggml-base)
  nuvra_use_engine_runtime(${target})
endfunction()

# Only the runtime, for programs that call ggml directly (the test-model generators).
function(nuvra_use_engine_runtime target)
  target_link_options(${target} PRIVATE
    -Wl,--no-as-needed
    -Wl,--allow-shlib-undefined
    -Wl,--dynamic-linker=${NUVRA_ENGINE_RUNTIME_DIR}/ld-linux-x86-64.so.2
    -Wl,--disable-new-dtags
    -Wl,-rpath,${NUVRA_ENGINE_RUNTIME_DIR})
endfunction()
