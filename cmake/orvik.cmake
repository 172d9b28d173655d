# orvik_library(<name> [LIBS ...] [EXCLUDE ...]): one library per src/ folder, built from
# every .cpp in it and its subfolders, so adding a source needs no edit here.
function(orvik_library name)
  cmake_parse_arguments(ARG "" "" "LIBS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  foreach(excluded ${ARG_EXCLUDE})
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${excluded})
  endforeach()
  add_library(orvik_${name} STATIC ${sources} ${headers})
  target_include_directories(orvik_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(orvik_${name} PUBLIC ${ARG_LIBS})
  # Under Ninja, moc's step reruns only when a file it already knew changes, so a file
  # the globs newly found would go without its moc until a clean build. When the list
  # of files changes, drop the step's stamp so that it runs again.
  set(files_list ${CMAKE_CURRENT_BINARY_DIR}/orvik_${name}_files.txt)
  set(files "${sources};${headers}")
  if(EXISTS ${files_list})
    file(READ ${files_list} known_files)
    if(NOT known_files STREQUAL files)
      file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/orvik_${name}_autogen/timestamp)
    endif()
  endif()
  file(WRITE ${files_list} "${files}")
endfunction()
