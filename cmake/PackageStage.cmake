# Run by CPack on the package's staged tree, before the .deb is made
# (CPACK_PRE_BUILD_SCRIPTS): what Debian's own packaging does to a package's
# programs and what lintian then expects.
#  - The .comment and .note sections (compiler version strings) go, as
#    Debian's strip step takes them out.
#  - pelko-import is built with the fortify flags like the others, but no call
#    in it has a buffer whose size the compiler knows and cannot prove big
#    enough, so none becomes a checked call, which lintian takes for missing
#    flags (a false positive its own description names): the package says so
#    in its lintian override.
set(stage "${CPACK_TEMPORARY_DIRECTORY}/usr")
foreach(program pelko pelko-setup pelko-import)
  execute_process(COMMAND objcopy --remove-section=.comment --remove-section=.note
                          "${stage}/bin/${program}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "objcopy failed on ${stage}/bin/${program}")
  endif()
endforeach()
file(WRITE "${stage}/share/lintian/overrides/pelko"
     "# Built with -D_FORTIFY_SOURCE=2; no call has a size left to check at run time.\n"
     "pelko: hardening-no-fortify-functions [usr/bin/pelko-import]\n")
