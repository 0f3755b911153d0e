if(TARGET wl_ui)
  wrenloft_benchmark(wl_writer_surface_bench
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/writer_surface_bench.cpp ${CMAKE_CURRENT_LIST_DIR}/text_editor_harness.cpp
    DEPS wl_ui wl_editor wl_store wl_platform_text_qt wl_platform_text_gui wl_platform_core_testing
      wl_platform_settings wl_platform_fs_testing Qt6::Widgets)
endif()
