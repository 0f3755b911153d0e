# Lays out the application's resource folder in the build tree. Font files come from the
# installed Debian packages at build time and are never committed.
file(MAKE_DIRECTORY ${WRENLOFT_RESOURCES_BUILD_DIR}/Fonts)

set(_opendyslexic_dir /usr/share/fonts/opentype/opendyslexic)
set(_opendyslexic_map
  "OpenDyslexic-Regular.otf=OpenDyslexic-Regular.otf"
  "OpenDyslexic-Bold.otf=OpenDyslexic-Bold.otf"
  "OpenDyslexic-Italic.otf=OpenDyslexic-Italic.otf"
  "OpenDyslexic-BoldItalic.otf=OpenDyslexic-Bold-Italic.otf")
foreach(pair IN LISTS _opendyslexic_map)
  string(REPLACE "=" ";" parts "${pair}")
  list(GET parts 0 source_name)
  list(GET parts 1 target_name)
  if(EXISTS ${_opendyslexic_dir}/${source_name})
    configure_file(${_opendyslexic_dir}/${source_name}
      ${WRENLOFT_RESOURCES_BUILD_DIR}/Fonts/${target_name} COPYONLY)
  else()
    message(WARNING "OpenDyslexic font ${source_name} not found; run scripts/setup")
  endif()
endforeach()

# Text resources kept in the repository are mirrored into the build resource folder.
file(GLOB_RECURSE _text_resources RELATIVE ${PROJECT_SOURCE_DIR}/resources
  CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/*)
foreach(resource IN LISTS _text_resources)
  configure_file(${PROJECT_SOURCE_DIR}/resources/${resource}
    ${WRENLOFT_RESOURCES_BUILD_DIR}/${resource} COPYONLY)
endforeach()

# The seed of the content-blocking package store. The real package is not available to the build,
# so a script writes a minimal stand-in (no archive is committed); the tests build from it too.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(_blocking_seed_script ${PROJECT_SOURCE_DIR}/scripts/make_blocking_seed.py)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_blocking_seed_script})
execute_process(COMMAND ${Python3_EXECUTABLE} ${_blocking_seed_script} ${WRENLOFT_RESOURCES_BUILD_DIR}
  RESULT_VARIABLE _blocking_seed_result)
if(NOT _blocking_seed_result EQUAL 0)
  message(FATAL_ERROR "Could not write the stand-in blocking seed (${_blocking_seed_result})")
endif()
