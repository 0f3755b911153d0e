if(TARGET wl_platform_text_testing)
  wrenloft_benchmark(wl_paragraph_index_bench
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/paragraph_index_bench.cpp
    DEPS wl_platform_text_testing wl_platform_text)
endif()
