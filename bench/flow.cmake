wrenloft_benchmark(wl_flow_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/flow_bench.cpp
  DEPS wl_review wl_review_rules_pass wl_platform_unicode)
