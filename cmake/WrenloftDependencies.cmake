# Every outside library the project links, found once.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(ICU 72 REQUIRED COMPONENTS uc i18n data)
find_package(nlohmann_json 3.10 REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(CURL REQUIRED)
find_package(ZLIB REQUIRED)
# Pasted HTML is read by libxml2's tolerant HTML parser.
find_package(LibXml2 REQUIRED)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
pkg_check_modules(ENCHANT REQUIRED IMPORTED_TARGET enchant-2)
# Only its syntax check is used: generated page scripts are parsed, never run.
pkg_check_modules(JAVASCRIPTCORE REQUIRED IMPORTED_TARGET javascriptcoregtk-4.1)

# cmark-gfm ships no CMake package on Debian; its headers and libraries are found directly.
find_path(CMARK_GFM_INCLUDE_DIR cmark-gfm.h REQUIRED)
find_library(CMARK_GFM_LIBRARY cmark-gfm REQUIRED)
find_library(CMARK_GFM_EXTENSIONS_LIBRARY cmark-gfm-extensions REQUIRED)
add_library(cmark_gfm INTERFACE)
target_include_directories(cmark_gfm INTERFACE ${CMARK_GFM_INCLUDE_DIR})
target_link_libraries(cmark_gfm INTERFACE ${CMARK_GFM_EXTENSIONS_LIBRARY} ${CMARK_GFM_LIBRARY})

find_package(Qt6 6.4 REQUIRED COMPONENTS Core Gui Widgets PrintSupport Svg TextToSpeech)
find_package(Qt6 6.4 QUIET COMPONENTS Pdf PdfWidgets Multimedia)
# The web companion and its content blocking are built on Chromium's engine, whose page views Qt
# Quick draws.
find_package(Qt6 6.4 REQUIRED COMPONENTS Quick WebEngineCore WebEngineWidgets)
# Web tests run as root in CI, where Chromium's sandbox cannot start.
set(WRENLOFT_WEB_TEST_ENVIRONMENT QTWEBENGINE_DISABLE_SANDBOX=1)
set(CMAKE_AUTOMOC OFF)

if(WRENLOFT_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(WRENLOFT_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
