wrenloft_benchmark(wl_bench_model_project_file
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/model_project_file.cpp
  DEPS wl_model)
