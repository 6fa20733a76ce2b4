# The single-instance tests run a second (and third) process that takes the lock.
add_executable(mutex_holder "${CMAKE_CURRENT_LIST_DIR}/mutex_holder.cpp")
target_link_libraries(mutex_holder PRIVATE rerododod_services)
target_compile_definitions(test_modGeneral PRIVATE MUTEX_HOLDER="$<TARGET_FILE:mutex_holder>")
add_dependencies(test_modGeneral mutex_holder)
