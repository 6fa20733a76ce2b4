# The tests of whole processes run the real program (a copy of it in a
# package of their own) and a stand-in for a running instance.
add_executable(handover_receiver "${CMAKE_CURRENT_LIST_DIR}/handover_receiver.cpp"
  "${CMAKE_SOURCE_DIR}/app/InstanceHandOver.h" "${CMAKE_SOURCE_DIR}/app/InstanceHandOver.cpp"
  "${CMAKE_SOURCE_DIR}/app/FileTypes.h" "${CMAKE_SOURCE_DIR}/app/FileTypes.cpp")
target_link_libraries(handover_receiver PRIVATE rerododod_data)
target_include_directories(handover_receiver PRIVATE "${CMAKE_SOURCE_DIR}")
target_compile_definitions(test_ProgramProcesses PRIVATE
  HANDOVER_RECEIVER="$<TARGET_FILE:handover_receiver>" RERODODOD_PROGRAM="$<TARGET_FILE:rerododod>")
add_dependencies(test_ProgramProcesses handover_receiver rerododod)
