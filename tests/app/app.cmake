# The signal test runs the real program.
target_compile_definitions(test_app PRIVATE RERODODOD_PROGRAM="$<TARGET_FILE:rerododod>")
add_dependencies(test_app rerododod package_data package_pictures)
add_dependencies(test_Pictures package_pictures)
