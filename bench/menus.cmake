if(TARGET wl_app)
  wrenloft_benchmark(wl_menus_bench
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/menus_bench.cpp
    DEPS wl_app wl_platform_core_testing wl_platform_fs_testing Qt6::Widgets)
endif()
