wrenloft_benchmark(wl_bench_workspace_sessions
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/workspace_sessions_bench.cpp
  DEPS wl_persistence wl_store wl_model wl_platform_settings wl_platform_core_testing wl_platform_fs_testing
    wl_platform_dialogs_testing)
