wrenloft_benchmark(wl_review_pass_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/review_pass_bench.cpp
  DEPS wl_review_rules_pass wl_platform_unicode)
