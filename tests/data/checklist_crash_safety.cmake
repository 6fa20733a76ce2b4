# The crash-safety test kills a helper program that keeps saving a checklist.
add_executable(checklist_save_child "${CMAKE_CURRENT_LIST_DIR}/checklist_save_child.cpp")
target_link_libraries(checklist_save_child PRIVATE rerododod_testsupport)
add_rerododod_test(test_ChecklistCrashSafety "${CMAKE_CURRENT_LIST_DIR}/checklist_crash_safety.cpp")
add_dependencies(test_ChecklistCrashSafety checklist_save_child)
target_compile_definitions(test_ChecklistCrashSafety PRIVATE
  CHECKLIST_SAVE_CHILD="$<TARGET_FILE:checklist_save_child>")
