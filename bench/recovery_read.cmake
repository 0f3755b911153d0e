wrenloft_benchmark(wl_bench_recovery_read
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/recovery_read_bench.cpp
  DEPS wl_model wl_platform_format)
