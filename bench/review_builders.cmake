wrenloft_benchmark(wl_review_builders_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/review_builders_bench.cpp
  DEPS wl_review wl_review_rules wl_platform_unicode)
