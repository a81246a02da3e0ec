# The browser build (Emscripten, through emcmake cmake; scripts/web.sh runs it).
#
# Nothing is downloaded: no Emscripten ports (SDL, libpng, zlib, FreeType). Images and fonts
# are decoded by the stb headers, the page gives input, frames and the canvas (WebBackend),
# sound is silent and no thread is started. Header-only system libraries (nlohmann JSON, stb)
# are reached through links in <build>/system-include, so /usr/include itself never meets
# Emscripten's own C library headers.
#
# The program is emitted as snowpaint.js + snowpaint.wasm + snowpaint.data (assets/ packed at
# /assets); web/index.html and web/loader.js are copied next to them.

set(SNOWPAINT_THREAD_LIBS "")
set(SNOWPAINT_SDL_LIBS "")
set(SNOWPAINT_PLUGIN_LIBS "")

set(snowpaint_system_include ${CMAKE_BINARY_DIR}/system-include)
file(MAKE_DIRECTORY ${snowpaint_system_include})
foreach(header_folder nlohmann stb)
  if(NOT EXISTS /usr/include/${header_folder})
    message(FATAL_ERROR "/usr/include/${header_folder} is missing (install nlohmann-json3-dev and libstb-dev)")
  endif()
  file(CREATE_LINK /usr/include/${header_folder} ${snowpaint_system_include}/${header_folder} SYMBOLIC)
endforeach()
add_library(nlohmann_json_headers INTERFACE)
target_include_directories(nlohmann_json_headers SYSTEM INTERFACE ${snowpaint_system_include})
add_library(nlohmann_json::nlohmann_json ALIAS nlohmann_json_headers)
# find_path for stb below looks here first.
list(PREPEND CMAKE_FIND_ROOT_PATH ${CMAKE_BINARY_DIR})
set(SNOWPAINT_STB_INCLUDE ${snowpaint_system_include}/stb CACHE PATH "" FORCE)

# What the browser build's C++ library lacks of C++20, in the standard's names.
add_compile_options("SHELL:$<$<COMPILE_LANGUAGE:CXX>:-include ${CMAKE_SOURCE_DIR}/cmake/web/LibcxxCompat.h>"
                    "SHELL:$<$<COMPILE_LANGUAGE:CXX>:-isystem ${CMAKE_SOURCE_DIR}/cmake/web/include>")

# Coroutines hand over to each other by tail calls (symmetric transfer): the browser's
# tail-call support (Chromium 112 on); the std::experimental names above are meant.
add_compile_options(-mtail-call "$<$<COMPILE_LANGUAGE:CXX>:-Wno-deprecated-experimental-coroutine>")
add_link_options(-mtail-call)

# The renderer's pixel loops vectorise to WebAssembly SIMD (every current browser has it);
# -O3 (after the project's -O2) unrolls and inlines them further. Float-to-int conversions
# without the non-trapping instructions become guarded branches in every pixel (every browser
# with SIMD has them). Bulk memory stays off: with it the linker wants atomics for the
# thread-local variables, which a build without threads does not have.
add_compile_options(-msimd128 -mnontrapping-fptoint -msign-ext $<$<CONFIG:Release>:-O3>)
add_link_options($<$<CONFIG:Release>:-O3>)

# EM_ASM blocks name their arguments $0, $1...
add_compile_options(-Wno-dollar-in-identifier-extension)

# Exceptions are part of the engine's error handling: the browser's own exception support.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)

# The desktop window and the desktop entry point have no place here (the sound device and the
# WAV reader say "no sound" by themselves, see engine/audio).
snowpaint_exclude_sources(engine/backend/WindowBackend.cpp apps/snowpaint/main.cpp apps/snowpaint/GamesServiceLink.cpp)

# The desktop plugin's classes that stand on desktop libraries (SQLite, D-Bus, netlink, SDL's
# controllers) have no counterpart in a page: the games service, notifications, reachability
# and vibration classes stay out, so their facades find no plugin class there; reachability is
# answered from the browser's online state instead (nativeplugin/WebReachabilityClass).
snowpaint_exclude_sources(
  nativeplugin/ControllerRumble.cpp nativeplugin/DesktopNotifier.cpp nativeplugin/GamesScreens.cpp
  nativeplugin/GamesService.cpp nativeplugin/GamesStore.cpp nativeplugin/LocalUserGPGSClass.cpp
  nativeplugin/NetlinkRoutes.cpp nativeplugin/NetlinkSocket.cpp nativeplugin/NetworkReachabilityClass.cpp
  nativeplugin/NotificationManagerClass.cpp nativeplugin/SavedGamesGPGSClass.cpp
  nativeplugin/SocialGPGSClass.cpp nativeplugin/SqliteDatabase.cpp nativeplugin/VibrationManagerClass.cpp)
