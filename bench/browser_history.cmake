wrenloft_benchmark(wl_bench_browser_history
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/browser_history_bench.cpp
  DEPS wl_web_browser wl_platform_core_testing wl_platform_fs_testing wl_platform_fs wl_platform_format
    wl_platform_unicode wl_platform_core)
