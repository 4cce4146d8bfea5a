# The web build (configured with emcmake, see tools/web_build.sh). The SDL2 family, FreeType,
# zlib and nettle are the wasm builds tools/web_deps.sh keeps in MIRROWEN_WEB_PREFIX; they stand
# in for the targets the desktop build finds through pkg-config. HTTP goes through the
# browser's fetch, so there is no libcurl.
set(MIRROWEN_WEB_PREFIX "/var/cache/mirrowen-web/prefix" CACHE PATH "wasm libraries built by tools/web_deps.sh")
set(web_lib ${MIRROWEN_WEB_PREFIX}/lib)
foreach(lib SDL2_mixer SDL2_ttf SDL2_image freetype z SDL2 nettle)
  if(NOT EXISTS ${web_lib}/lib${lib}.a)
    message(FATAL_ERROR "${web_lib}/lib${lib}.a is missing: run bash tools/web_deps.sh")
  endif()
endforeach()

# Not as system directories: emscripten's sysroot has SDL 1 headers of the same names.
add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
set_target_properties(PkgConfig::SDL2 PROPERTIES SYSTEM FALSE)
target_include_directories(PkgConfig::SDL2 INTERFACE ${MIRROWEN_WEB_PREFIX}/include/SDL2 ${MIRROWEN_WEB_PREFIX}/include/svg)
target_link_libraries(PkgConfig::SDL2 INTERFACE ${web_lib}/libSDL2_mixer.a ${web_lib}/libSDL2_ttf.a
  ${web_lib}/libSDL2_image.a ${web_lib}/libfreetype.a ${web_lib}/libz.a ${web_lib}/libSDL2.a)
add_library(PkgConfig::NETTLE INTERFACE IMPORTED)
target_include_directories(PkgConfig::NETTLE INTERFACE ${MIRROWEN_WEB_PREFIX}/include)
target_link_libraries(PkgConfig::NETTLE INTERFACE ${web_lib}/libnettle.a)
add_library(CURL::libcurl INTERFACE IMPORTED)

# nlohmann-json is headers only: take Debian's copy without the rest of /usr/include.
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/web-include)
file(CREATE_LINK /usr/include/nlohmann ${CMAKE_BINARY_DIR}/web-include/nlohmann SYMBOLIC)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE ${CMAKE_BINARY_DIR}/web-include)

# <coroutine>, which emscripten's C++ library lacks.
include_directories(SYSTEM ${CMAKE_SOURCE_DIR}/web/compat)

# Size first (the page's byte budget): -Oz and link-time optimisation across the game's own
# code, for the compiler and for binaryen's passes at the link.
set(CMAKE_C_FLAGS_MINSIZEREL "-Oz -flto -DNDEBUG")
set(CMAKE_CXX_FLAGS_MINSIZEREL "-Oz -flto -DNDEBUG")

# Native wasm exceptions: the code catches parse errors, and emscripten's default would abort.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)

# The game's link: the page (web/index.html) mounts IndexedDB at /data before main runs. The
# assets are packed apart from the link (tools/web_build.sh), so a changed sound needs no relink.
function(mirrowen_web_link target)
  target_link_options(${target} PRIVATE
    -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sTOTAL_STACK=1048576
    -sFORCE_FILESYSTEM=1 -lidbfs.js -lGL -sMAX_WEBGL_VERSION=2 -sGL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0
    -sEXPORTED_FUNCTIONS=[_main,_malloc,_free]
    -sEXPORTED_RUNTIME_METHODS=[FS,addRunDependency,removeRunDependency,ENV,UTF8ToString,ccall]
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/compat/sdl2_library_funcs.json
    --js-library=${CMAKE_SOURCE_DIR}/web/compat/framebuffer_status.js)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/compat/framebuffer_status.js)
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
endfunction()
