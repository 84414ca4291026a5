# The shortcuts commands run on the real program: no display, no instance needed.
target_compile_definitions(tst_shortcutscommand PRIVATE TESSALY_PROGRAM="$<TARGET_FILE:tessaly>")
add_dependencies(tst_shortcutscommand tessaly)
