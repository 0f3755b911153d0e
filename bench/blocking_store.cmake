wrenloft_benchmark(wl_bench_blocking_store
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/blocking_store_bench.cpp
    ${PROJECT_SOURCE_DIR}/tests/web/blocking/package_fixture.cpp
    ${PROJECT_SOURCE_DIR}/tests/zip/zip_builder.cpp
  DEPS wl_web_blocking wl_platform_core_testing wl_platform_archive wl_platform_fs wl_platform_fs_testing wl_platform_crypto
    wl_platform_format wl_platform_unicode wl_platform_core wl_platform_net ZLIB::ZLIB)
target_include_directories(wl_bench_blocking_store PRIVATE ${PROJECT_SOURCE_DIR}/tests)
target_compile_definitions(wl_bench_blocking_store PRIVATE
  WRENLOFT_HTTPS_TEST_SERVER="${PROJECT_SOURCE_DIR}/tests/platform/net/https_test_server.py")
