# zorel_soname(VAR TARGET): the SONAME of an imported shared library target, the name the dynamic loader
# looks it up by, for backends that open their library when first used instead of linking it.
function(zorel_soname var target)
  get_target_property(file ${target} LOCATION)
  execute_process(COMMAND ${CMAKE_OBJDUMP} -p ${file} OUTPUT_VARIABLE dynamic RESULT_VARIABLE status)
  string(REGEX MATCH "SONAME +([^ \n]+)" _ "${dynamic}")
  if(NOT status EQUAL 0 OR NOT CMAKE_MATCH_1)
    message(FATAL_ERROR "no SONAME in ${file} (${target})")
  endif()
  set(${var} ${CMAKE_MATCH_1} PARENT_SCOPE)
endfunction()
