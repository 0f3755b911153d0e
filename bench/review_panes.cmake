if(TARGET wl_review_ui)
  wrenloft_benchmark(wl_review_panes_bench
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/review_panes_bench.cpp
    DEPS wl_review_ui wl_review wl_store wl_platform_core_testing wl_platform_settings Qt6::Widgets)
endif()
