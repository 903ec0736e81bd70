# Run by CPack on the package's staged files, before it builds the .deb:
# Debian keeps a package's licence as /usr/share/doc/<package>/copyright.
set(docdir "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/share/doc/vigilorn")
if(NOT EXISTS "${docdir}/LICENSE")
  message(FATAL_ERROR "${docdir}/LICENSE is not among the staged files")
endif()
file(RENAME "${docdir}/LICENSE" "${docdir}/copyright")
