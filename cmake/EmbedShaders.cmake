# Embeds the GLSL files of engine/gfx/shaders into a generated header, so the executables carry their
# shaders and never read the source tree at run time (the browser build included). Each file NAME.EXT
# becomes `Engine::Shaders::NAME_EXT`, a null-terminated string (Cube.vert -> CUBE_VERT).
#
# In a CMakeLists.txt: include(this file), then zorel_embed_shaders(TARGET). Run with -P, it writes the
# header (the build runs it whenever a shader changes).

set(ZOREL_EMBED_SHADERS_SCRIPT ${CMAKE_CURRENT_LIST_FILE})
get_filename_component(ZOREL_SHADER_DIR ${CMAKE_CURRENT_LIST_DIR}/../engine/gfx/shaders ABSOLUTE)

function(zorel_embed_shaders target)
  file(GLOB shaders CONFIGURE_DEPENDS ${ZOREL_SHADER_DIR}/*.vert ${ZOREL_SHADER_DIR}/*.frag)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/generated)
  set(header ${dir}/engine/gfx/ShaderSources.h)
  add_custom_command(OUTPUT ${header}
    COMMAND ${CMAKE_COMMAND} -DSHADER_DIR=${ZOREL_SHADER_DIR} -DHEADER=${header} -P ${ZOREL_EMBED_SHADERS_SCRIPT}
    DEPENDS ${shaders} ${ZOREL_EMBED_SHADERS_SCRIPT}
    COMMENT "Embedding the shaders")
  target_sources(${target} PRIVATE ${header})
  # `zorel_generated` makes every generated source without compiling anything (clang-tidy needs them).
  add_custom_target(${target}_generated DEPENDS ${header})
  if(NOT TARGET zorel_generated)
    add_custom_target(zorel_generated)
  endif()
  add_dependencies(zorel_generated ${target}_generated)
  target_include_directories(${target} PRIVATE ${dir})
endfunction()

if(CMAKE_SCRIPT_MODE_FILE AND HEADER)
  file(GLOB shaders ${SHADER_DIR}/*.vert ${SHADER_DIR}/*.frag)
  list(SORT shaders)
  set(text "// Generated from engine/gfx/shaders by cmake/EmbedShaders.cmake: edit the shader files instead.\n")
  string(APPEND text "#pragma once\n\nnamespace Engine::Shaders {\n")
  foreach(shader ${shaders})
    get_filename_component(file ${shader} NAME)
    string(TOUPPER ${file} name)
    string(REPLACE "." "_" name ${name})
    file(READ ${shader} source)
    # The raw string's delimiter must not occur in GLSL; refuse rather than emit a broken literal.
    string(FIND "${source}" ")glsl\"" clash)
    if(NOT clash EQUAL -1)
      message(FATAL_ERROR "${shader} holds the delimiter )glsl\"")
    endif()
    string(APPEND text "inline constexpr const char* ${name} = R\"glsl(${source})glsl\";\n")
  endforeach()
  string(APPEND text "}  // namespace Engine::Shaders\n")
  # Written only when changed, so an unchanged shader set rebuilds nothing.
  file(CONFIGURE OUTPUT ${HEADER} CONTENT "${text}" @ONLY)
endif()
