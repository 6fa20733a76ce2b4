# The system log test reads the lines back from a probe process.
add_executable(syslog_probe "${CMAKE_CURRENT_LIST_DIR}/syslog_probe.cpp")
target_link_libraries(syslog_probe PRIVATE rerododod_app)
target_compile_definitions(tst_QtUiServices PRIVATE SYSLOG_PROBE="$<TARGET_FILE:syslog_probe>")
add_dependencies(tst_QtUiServices syslog_probe)
