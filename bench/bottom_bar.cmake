if(TARGET wl_ui)
  wrenloft_benchmark(wl_bottom_bar_bench
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/bottom_bar_bench.cpp
    DEPS wl_ui wl_store wl_platform_core_testing wl_platform_settings Qt6::Widgets)
endif()
