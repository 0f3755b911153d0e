wrenloft_benchmark(wl_store_commands_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/store_commands_bench.cpp
  DEPS wl_store wl_platform_unicode)
