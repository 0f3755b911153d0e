if(TARGET wl_web_browser_qt)
  wrenloft_benchmark(wl_browser_surface_bench
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/browser_surface_bench.cpp
    DEPS wl_web_browser_qt wl_web_browser wl_platform_ui Qt6::Widgets)
endif()
