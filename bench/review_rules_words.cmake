wrenloft_benchmark(wl_review_rules_words_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/review_rules_words_bench.cpp
  DEPS wl_review_rules_words)
