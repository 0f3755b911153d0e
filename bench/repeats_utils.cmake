wrenloft_benchmark(wl_repeats_utils_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/repeats_utils_bench.cpp
  DEPS wl_review wl_platform_unicode)
