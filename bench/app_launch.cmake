if(TARGET wl_platform_text_qt)
  wrenloft_benchmark(wl_app_launch_bench
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/app_launch_bench.cpp ${CMAKE_CURRENT_LIST_DIR}/text_editor_harness.cpp
    DEPS wl_app wl_platform_text_qt wl_platform_text_gui wl_platform_core_testing wl_platform_fs_testing
      Qt6::Widgets)
endif()
