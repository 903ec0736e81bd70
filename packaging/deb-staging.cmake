# Run by CPack on the package's staged files, before it builds the .deb,
# for what Debian's policy asks of a package's files: the licence as
# /usr/share/doc/<package>/copyright, the changelog and the larger
# documents gzipped (gzip -9n: no name, no time), the lintian overrides, and
# the programs without their .comment and .note sections (as dh_strip
# leaves them).
set(root "${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
set(docdir "${root}/usr/share/doc/vigilorn")
if(NOT EXISTS "${docdir}/LICENSE")
  message(FATAL_ERROR "${docdir}/LICENSE is not among the staged files")
endif()
file(RENAME "${docdir}/LICENSE" "${docdir}/copyright")

function(vgl_gzip path)
  execute_process(COMMAND gzip -9nf "${path}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip -9n ${path} failed")
  endif()
endfunction()
file(COPY_FILE "${CPACK_VGL_SOURCE_DIR}/packaging/changelog"
     "${docdir}/changelog")
vgl_gzip("${docdir}/changelog")
vgl_gzip("${docdir}/README.md")

file(MAKE_DIRECTORY "${root}/usr/share/lintian/overrides")
file(COPY_FILE "${CPACK_VGL_SOURCE_DIR}/packaging/lintian-overrides"
     "${root}/usr/share/lintian/overrides/vigilorn")

foreach(program vigilorn vglsetup vgledit vglinst vglconv)
  execute_process(
    COMMAND "${CPACK_VGL_STRIP}" --remove-section=.comment
            --remove-section=.note "${root}/usr/bin/${program}"
    RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${CPACK_VGL_STRIP} on usr/bin/${program} failed")
  endif()
endforeach()

# Every file and directory dated SOURCE_DATE_EPOCH, so the same commit
# gives the same package.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  execute_process(COMMAND find "${root}" -exec touch -h
                          -d "@$ENV{SOURCE_DATE_EPOCH}" {} +)
endif()
