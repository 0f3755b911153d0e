wrenloft_benchmark(wl_review_splits_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/review_splits_bench.cpp
  DEPS wl_review_rules_splits)
