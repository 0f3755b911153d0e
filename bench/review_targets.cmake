wrenloft_benchmark(wl_review_targets_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/review_targets_bench.cpp
  DEPS wl_review wl_review_rules_pass wl_platform_unicode)
