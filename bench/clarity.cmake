wrenloft_benchmark(wl_clarity_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/clarity_bench.cpp
  DEPS wl_review_rules_clarity wl_review_rules_notes)
