# The browser build, with Debian's Emscripten: no ports and no system include folder (it would pull in glibc's
# headers), so the header-only libraries come from a folder that holds only them.
set(SB_WEB_HEADERS ${CMAKE_BINARY_DIR}/web_headers)
file(COPY /usr/include/nlohmann /usr/include/stb DESTINATION ${SB_WEB_HEADERS})
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${SB_WEB_HEADERS})
# One thread in a tab: the loader's work runs in slices between frames.
add_library(Threads::Threads INTERFACE IMPORTED)

# One optimised configuration: it is what players download. Exceptions are WebAssembly's own (every current
# browser has them), so a try costs nothing until something throws.
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
