# The builder test runs the build's own tool and reads the packaged file.
target_compile_definitions(test_CatalogueBuilder PRIVATE CATALOGUE_BUILDER="$<TARGET_FILE:catalogue_builder>")
add_dependencies(test_CatalogueBuilder catalogue_builder package_data)
add_dependencies(test_PackagedCatalogue package_data)
add_dependencies(test_PackagedUserGuide package_userguide)
