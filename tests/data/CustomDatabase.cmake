# A helper program that is killed half-way through creating the custom database.
add_executable(interrupted_creation "${CMAKE_CURRENT_SOURCE_DIR}/data/interrupted_creation.cpp")
target_link_libraries(interrupted_creation PRIVATE rerododod_testsupport)
add_dependencies(test_CustomDatabase interrupted_creation)
target_compile_definitions(test_CustomDatabase PRIVATE
  INTERRUPTED_CREATION="$<TARGET_FILE:interrupted_creation>")
