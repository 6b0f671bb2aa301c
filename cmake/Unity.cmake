# The sanitizer presets build each target as a few unity sources (CMAKE_UNITY_BUILD): one compiler run per
# batch of files instead of one per file, which is most of a sanitizer build's time. The release preset keeps
# one object per file, so each file still has to compile on its own.
#
# Files that cannot share a translation unit with their neighbours:
# - the stb implementation defines the library's functions, and a second include in the batch redefines them;
# - the coroutines whose frames hold types of an anonymous namespace: inside a unity source GCC reads them as
#   a header's and rejects the frame (-Wsubobject-linkage).
set(zorel_unity_alone
  zorel_gfx engine/gfx/StbImplementation.cpp
  zorel_scene_io engine/scene_io/SceneManager.cpp
  zorel_game_sheets game/sheets/SheetConnect.cpp)
while(zorel_unity_alone)
  list(POP_FRONT zorel_unity_alone target file)
  if(TARGET ${target})
    set_source_files_properties(${PROJECT_SOURCE_DIR}/${file} TARGET_DIRECTORY ${target}
      PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endif()
endwhile()

# The test programs stay one object per file: their files share helper names (DT, TempDir, ...) in anonymous
# namespaces, which is right for tests that each read alone.
foreach(dir tests fuzz bench)
  if(EXISTS ${PROJECT_SOURCE_DIR}/${dir}/CMakeLists.txt)
    get_property(known DIRECTORY ${PROJECT_SOURCE_DIR} PROPERTY SUBDIRECTORIES)
    if(${PROJECT_SOURCE_DIR}/${dir} IN_LIST known)
      get_property(targets DIRECTORY ${PROJECT_SOURCE_DIR}/${dir} PROPERTY BUILDSYSTEM_TARGETS)
      set_target_properties(${targets} PROPERTIES UNITY_BUILD OFF)
      # What every test file parses first, parsed once per program instead.
      if(CMAKE_UNITY_BUILD AND dir STREQUAL "tests")
        foreach(t IN LISTS targets)
          get_target_property(type ${t} TYPE)
          if(type STREQUAL "EXECUTABLE")
            target_precompile_headers(${t} PRIVATE <gtest/gtest.h> <gmock/gmock.h> <string> <vector>
              <functional> <memory>)
            # GCC 12 inlines differently through the precompiled header and then reports std::string
            # copies in libstdc++ as overflowing (the same false positive family as -Wrestrict above).
            target_compile_options(${t} PRIVATE
              $<$<AND:$<CXX_COMPILER_ID:GNU>,$<VERSION_LESS:$<CXX_COMPILER_VERSION>,13>>:-Wno-stringop-overflow>)
          endif()
        endforeach()
      endif()
    endif()
  endif()
endforeach()
