# The page asset table (app/page_assets/page_assets.h): every file of the pages' build output, each
# compressed into one brotli stream at build time, as a source file of the target. The pages are
# ui/dist once the pages are built there; until then the stand-in pages of app/page_assets/minimal_site.
find_package(PkgConfig REQUIRED)
pkg_check_modules(BROTLI REQUIRED IMPORTED_TARGET GLOBAL libbrotlienc libbrotlidec)

# nuvra_add_page_asset_table(<target>)
function(nuvra_add_page_asset_table target)
  if(EXISTS "${PROJECT_SOURCE_DIR}/ui/dist/index.html")
    set(site "${PROJECT_SOURCE_DIR}/ui/dist")
  else()
    set(site "${PROJECT_SOURCE_DIR}/app/page_assets/minimal_site")
  endif()
  file(GLOB_RECURSE site_files CONFIGURE_DEPENDS "${site}/*")
  set(table "${CMAKE_CURRENT_BINARY_DIR}/page_asset_table.cpp")
  add_custom_command(
    OUTPUT "${table}"
    COMMAND nuvra-pack-page-assets "${site}" "${table}"
    DEPENDS nuvra-pack-page-assets ${site_files}
    COMMENT "Compressing the pages into the asset table")
  target_sources(${target} PRIVATE "${table}")
  target_link_libraries(${target} PRIVATE PkgConfig::BROTLI)
endfunction()
