wrenloft_benchmark(wl_bench_unicode_text
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/unicode_text_bench.cpp
  DEPS wl_platform_unicode ICU::uc ICU::i18n)
