wrenloft_benchmark(wl_review_coordination_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/review_coordination_bench.cpp
  DEPS wl_review wl_store wl_platform_core_testing wl_platform_settings)
