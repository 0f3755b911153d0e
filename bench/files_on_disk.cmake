wrenloft_benchmark(wl_bench_files_on_disk
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/files_on_disk_bench.cpp
  DEPS wl_persistence wl_platform_settings wl_platform_fs wl_platform_core wl_platform_core_testing
  wl_platform_fs_testing)
