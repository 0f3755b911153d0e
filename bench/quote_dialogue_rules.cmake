wrenloft_benchmark(wl_quote_dialogue_rules_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/quote_dialogue_rules_bench.cpp
  DEPS wl_review_rules_pass)
