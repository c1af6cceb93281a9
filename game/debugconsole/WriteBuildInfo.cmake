# Writes the build information text: a title, then version, commit, build time (UTC) and preset.
# cmake -DOUT=<file> -DVERSION=<v> -DSOURCE=<repository> -DPRESET=<name> -P WriteBuildInfo.cmake
execute_process(COMMAND git -C "${SOURCE}" rev-parse --short=12 HEAD
  OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE failed)
if(failed OR commit STREQUAL "")
  set(commit "unknown")
endif()
string(TIMESTAMP built "%Y-%m-%dT%H:%M:%SZ" UTC)
file(WRITE "${OUT}" "throwmerge build information\n${VERSION}\n${commit}\n${built}\n${PRESET}\n")
