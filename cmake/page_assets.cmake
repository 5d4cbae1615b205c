# The page asset table (app/page_assets/page_assets.h): every file of the pages' build output, each
# compressed into one brotli stream at build time, as a source file of the target. The pages are
# ui/dist, built by scripts/build-pages before the build is configured.
find_package(PkgConfig REQUIRED)
pkg_check_modules(BROTLI REQUIRED IMPORTED_TARGET GLOBAL libbrotlienc libbrotlidec)

# nuvra_add_page_asset_table(<target>)
function(nuvra_add_page_asset_table target)
  set(site "${PROJECT_SOURCE_DIR}/ui/dist")
  if(NOT EXISTS "${site}/index.html")
    message(FATAL_ERROR "The pages are not built: run scripts/build-pages (scripts/test and scripts/run do)")
  endif()
  file(GLOB_RECURSE site_files CONFIGURE_DEPENDS "${site}/*")
  set(table "${CMAKE_CURRENT_BINARY_DIR}/page_asset_table.cpp")
  add_custom_command(
    OUTPUT "${table}"
    COMMAND nuvra-pack-page-assets "${site}" "${table}"
    DEPENDS nuvra-pack-page-assets ${site_files}
    COMMENT "Compressing the pages into the asset table")
  target_sources(${target} PRIVATE "${table}")
  # Each file is one string literal, the shared script's far longer than the 64 KiB that compilers
  # must support (and that clang's -Wpedantic reports); g++ and clang take any length.
  set_source_files_properties("${table}" PROPERTIES COMPILE_OPTIONS "-Wno-overlength-strings")
  target_link_libraries(${target} PRIVATE PkgConfig::BROTLI)
endfunction()
