wrenloft_benchmark(wl_review_rules_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/review_rules_bench.cpp
  DEPS wl_review_rules_text)
