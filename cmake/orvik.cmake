# orvik_library(<name> [LIBS ...]): one library per src/ folder, built from every
# .cpp in it, so adding a source needs no edit here.
function(orvik_library name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  if(sources)
    file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    add_library(orvik_${name} STATIC ${sources} ${headers})
    target_include_directories(orvik_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(orvik_${name} PUBLIC ${ARG_LIBS})
  else()
    # Nothing to compile yet: headers only.
    add_library(orvik_${name} INTERFACE)
    target_include_directories(orvik_${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(orvik_${name} INTERFACE ${ARG_LIBS})
  endif()
endfunction()
