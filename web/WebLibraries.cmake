# Imported targets for the browser build, named as the native find modules name them,
# over the static libraries scripts/web-deps builds from Debian sources.
set(TESSRA_WEB_DEPS "${CMAKE_BINARY_DIR}/deps" CACHE PATH "Libraries built for the browser")
if(NOT EXISTS "${TESSRA_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "No browser libraries in ${TESSRA_WEB_DEPS}: run scripts/web-deps first")
endif()

function(tessra_web_library target file)
  add_library(${target} STATIC IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES
    IMPORTED_LOCATION "${TESSRA_WEB_DEPS}/lib/${file}"
    INTERFACE_INCLUDE_DIRECTORIES "${TESSRA_WEB_DEPS}/include")
endfunction()

tessra_web_library(ZLIB::ZLIB libz.a)
tessra_web_library(SQLite::SQLite3 libsqlite3.a)
tessra_web_library(pugixml::pugixml libpugixml.a)
tessra_web_library(box2d::box2d libbox2d.a)
tessra_web_library(web_sdl2_core libSDL2.a)
tessra_web_library(web_freetype libfreetype.a)
tessra_web_library(web_sdl2_ttf libSDL2_ttf.a)
tessra_web_library(web_sdl2_image libSDL2_image.a)
tessra_web_library(web_sdl2_mixer libSDL2_mixer.a)

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${TESSRA_WEB_DEPS}/include")
# Single-threaded in the browser: nothing to link.
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)

# The SDL family as one target, as pkg-config gives it natively.
add_library(PkgConfig::SDL2 INTERFACE IMPORTED GLOBAL)
set_target_properties(PkgConfig::SDL2 PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${TESSRA_WEB_DEPS}/include/SDL2;${TESSRA_WEB_DEPS}/include"
  INTERFACE_LINK_LIBRARIES "web_sdl2_ttf;web_sdl2_image;web_sdl2_mixer;web_freetype;web_sdl2_core")
