# Helpers shared by every folder: warnings, and one static library per source folder.

function(starlap_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(STARLAP_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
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
endfunction()
