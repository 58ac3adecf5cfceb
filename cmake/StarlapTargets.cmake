# Helpers shared by every folder: warnings, and one static library per source folder.

function(starlap_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(STARLAP_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# Third-party and standard headers nearly every file includes, compiled once per target: they
# are most of each file's compile time (the JSON library above all). Tests also get GoogleTest.
set(STARLAP_COMMON_HEADERS <algorithm> <functional> <map> <memory> <optional> <string> <unordered_map> <vector>
    <fmt/format.h> <glm/glm.hpp> <nlohmann/json.hpp>)
function(starlap_precompile target)
  cmake_parse_arguments(P "TEST" "" "" ${ARGN})
  target_precompile_headers(${target} PRIVATE ${STARLAP_COMMON_HEADERS})
  if(P_TEST)
    target_precompile_headers(${target} PRIVATE <gtest/gtest.h>)
  endif()
endfunction()

# starlap_module(<target> DIR <dir> [DEPS <libs...>])
# Builds every .cpp directly inside DIR into a static library. The include root is the
# repository root, so code includes "engine/core/GameObject.h" style paths.
function(starlap_module target)
  cmake_parse_arguments(M "" "DIR" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${M_DIR}/*.cpp)
  if(NOT srcs)
    # A header-only module (or one still being written) links as an interface library.
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${M_DEPS})
    return()
  endif()
  add_library(${target} STATIC ${srcs})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${M_DEPS})
  starlap_warnings(${target})
  starlap_precompile(${target})
endfunction()
