# Adds every folder below the current one that has a CMakeLists.txt of its own, so a new
# library or test folder needs no edit to a shared file. Targets may be linked before they
# are defined; CMake resolves them when it generates.
function(wrenloft_add_all_subdirectories)
  file(GLOB_RECURSE lists RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
    CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  list(SORT lists)
  foreach(list_file IN LISTS lists)
    get_filename_component(dir ${list_file} DIRECTORY)
    add_subdirectory(${dir})
  endforeach()
endfunction()
