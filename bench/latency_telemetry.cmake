if(TARGET wl_telemetry_qt)
  wrenloft_benchmark(wl_latency_telemetry_bench
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/latency_telemetry_bench.cpp
    DEPS wl_telemetry_qt wl_telemetry wl_store wl_platform_fonts wl_platform_core_testing wl_platform_settings Qt6::Gui)
endif()
