wrenloft_benchmark(wl_store_core_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/store_core_bench.cpp
  DEPS wl_store wl_platform_core_testing wl_platform_fs_testing wl_platform_settings)
