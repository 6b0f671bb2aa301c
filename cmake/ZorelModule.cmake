# One build target per module folder (engine/<module>, game/<subsystem>), so that the build enforces the
# layout: a target sees only its own headers and those of the targets it links.
#
#   zorel_module(TARGET DIR <folders>... GROUP <engine|game|...>
#                [SOURCES <regex>] [NOT_SOURCES <regex>] [HEADERS <regex>] [NOT_HEADERS <regex>]
#                [PUBLIC <links>...] [PRIVATE <links>...])
#
# The folders' .cpp and .h files (GLOB_RECURSE with CONFIGURE_DEPENDS, so new files are picked up; its web/
# subfolder is the browser's and left out unless DIR is that web/ folder) make an OBJECT library. The
# regexes, matched against file names, split a folder between a portable target and its backends. The
# target's headers are linked one by one under <build>/module_include/TARGET/<folder>/, and that folder
# is the target's only PUBLIC include directory: `#include "engine/core/X.h"` resolves in a target
# that links zorel_core (directly or through a PUBLIC link), and nowhere else.
#
# Programs link every object file through the umbrella that zorel_umbrella(NAME GROUP...) makes, so each
# component and asset type's static registration is kept even when only scene files name it.
set(ZOREL_ROOT ${CMAKE_CURRENT_LIST_DIR}/.. CACHE INTERNAL "")
get_filename_component(ZOREL_ROOT ${ZOREL_ROOT} ABSOLUTE)

# Shadowed names and implicit conversions that change a value or its sign, on for the folders that build
# clean with them (a folder's web/ backends go with it); the rest follow as they are mended.
# (Cached, so that every folder's CMakeLists.txt sees them, the tests' and the programs' included.)
set(ZOREL_CONVERSION_WARNINGS -Wshadow -Wconversion -Wsign-conversion CACHE INTERNAL "")
set(ZOREL_CONVERSION_CLEAN engine/core engine/task engine/tween engine/prefs engine/serialize engine/scene_io
    engine/physics engine/particles engine/ui engine/input engine/host engine/audio engine/haptics engine/net
    engine/platform game/extensions game/feedback game/levels game/pool game/publisher game/save game/services
    game/sheets CACHE INTERNAL "")

function(zorel_module target)
  cmake_parse_arguments(M "" "GROUP;SOURCES;NOT_SOURCES;HEADERS;NOT_HEADERS" "DIR;PUBLIC;PRIVATE" ${ARGN})
  set(sources)
  set(headers)
  foreach(dir ${M_DIR})
  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${ZOREL_ROOT}/${dir}/*.cpp ${ZOREL_ROOT}/${dir}/*.h)
  foreach(f ${files})
    file(RELATIVE_PATH rel ${ZOREL_ROOT}/${dir} ${f})
    if(NOT dir MATCHES "/web$" AND rel MATCHES "^web/")
      continue()
    endif()
    get_filename_component(name ${f} NAME)
    if(name MATCHES "\\.cpp$")
      if((M_SOURCES AND NOT name MATCHES "${M_SOURCES}") OR (M_NOT_SOURCES AND name MATCHES "${M_NOT_SOURCES}"))
        continue()
      endif()
      list(APPEND sources ${f})
    else()
      if((M_HEADERS AND NOT name MATCHES "${M_HEADERS}") OR (M_NOT_HEADERS AND name MATCHES "${M_NOT_HEADERS}"))
        continue()
      endif()
      list(APPEND headers ${f})
    endif()
  endforeach()
  endforeach()
  set(inc ${CMAKE_BINARY_DIR}/module_include/${target})
  file(REMOVE_RECURSE ${inc})
  foreach(h ${headers})
    file(RELATIVE_PATH rel ${ZOREL_ROOT} ${h})
    get_filename_component(dir ${inc}/${rel} DIRECTORY)
    file(MAKE_DIRECTORY ${dir})
    file(CREATE_LINK ${h} ${inc}/${rel} SYMBOLIC)
  endforeach()
  if(sources)
    add_library(${target} OBJECT ${sources} ${headers})
    target_include_directories(${target} PUBLIC ${inc})
    target_link_libraries(${target} PUBLIC ${M_PUBLIC} PRIVATE ${M_PRIVATE} zorel_warnings)
    set(clean ON)
    foreach(dir ${M_DIR})
      string(REGEX REPLACE "/web$" "" owner ${dir})
      if(NOT owner IN_LIST ZOREL_CONVERSION_CLEAN)
        set(clean OFF)
      endif()
    endforeach()
    if(clean)
      target_compile_options(${target} PRIVATE ${ZOREL_CONVERSION_WARNINGS})
    endif()
  else()
    add_library(${target} INTERFACE ${headers})
    target_include_directories(${target} INTERFACE ${inc})
    target_link_libraries(${target} INTERFACE ${M_PUBLIC})
  endif()
  set_property(GLOBAL APPEND PROPERTY ZOREL_MODULES_${M_GROUP} ${target})
endfunction()

# An INTERFACE target for programs: every module of the groups, their object files included.
function(zorel_umbrella name)
  add_library(${name} INTERFACE)
  foreach(group ${ARGN})
    get_property(modules GLOBAL PROPERTY ZOREL_MODULES_${group})
    foreach(m ${modules})
      target_link_libraries(${name} INTERFACE ${m})
      get_target_property(type ${m} TYPE)
      if(type STREQUAL "OBJECT_LIBRARY")
        target_sources(${name} INTERFACE $<TARGET_OBJECTS:${m}>)
      endif()
    endforeach()
  endforeach()
endfunction()
