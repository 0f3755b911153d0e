# One static library per source folder, built from the sources directly in that folder.
#
#   wrenloft_library(<target> [DEPS <targets>...] [QT])
#
# QT turns on moc for the library. Include paths are rooted at src/, so headers are
# included as "platform/unicode/utf.h".
function(wrenloft_library target)
  cmake_parse_arguments(ARG "QT" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  if(ARG_QT)
    set_target_properties(${target} PROPERTIES AUTOMOC ON)
  endif()
endfunction()

# One test executable per test folder, built from the *_test.cpp files and helpers in it. Its main
# (tests/main) seals the environment, so ctest and a test program run alone behave alike.
#
#   wrenloft_test(<target> [DEPS <targets>...] [QT] [ENVIRONMENT <NAME=value>...])
function(wrenloft_test target)
  cmake_parse_arguments(ARG "QT" "" "DEPS;ENVIRONMENT" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_executable(${target} ${sources})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock wl_test_main)
  target_compile_definitions(${target} PRIVATE
    WRENLOFT_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}"
    WRENLOFT_TEST_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures")
  if(ARG_QT)
    set_target_properties(${target} PROPERTIES AUTOMOC ON)
  endif()
  if(ARG_ENVIRONMENT)
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST PROPERTIES ENVIRONMENT "${ARG_ENVIRONMENT}")
  else()
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST)
  endif()
endfunction()

# A benchmark executable in bench/.
function(wrenloft_benchmark target)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
endfunction()

# A real-application or install script: wrenloft_acceptance_test(<name> TIMEOUT <seconds> COMMAND
# <command>...). Each runs the application under an X server of its own with its own home
# folders, so none needs to run alone: they run side by side, labelled "acceptance", which
# scripts/test runs after the unit tests.
function(wrenloft_acceptance_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "COMMAND" ${ARGN})
  add_test(NAME ${name} COMMAND ${ARG_COMMAND})
  set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT} LABELS acceptance)
endfunction()
