wrenloft_benchmark(wl_markdown_readers_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/markdown_readers_bench.cpp
  DEPS wl_platform_markdown wl_platform_print wl_platform_unicode cmark_gfm)
